#pragma once

#include <QAccessible>
#include <QMetaEnum>
#include <QStringList>
#include <QWidget>

// The controls under `root` that a screen reader could reach but could not name: every object of
// the accessibility tree that takes the focus or offers an action (a toolbar button takes no focus)
// and has no name, as "role path" lines (the object names up to the root). The items of tables,
// trees and lists are made on demand and named by their texts; the walk stops at the view, which
// must have a name of its own (a drop-down's list is the box's part; the text of an editable box
// is a control of its own). Hidden controls count (a reader lists them), the items of a closed
// menu do not.
inline QStringList unnamedControls(QWidget& root) {
    QStringList found;
    const auto pathOf = [&](QObject* object) {
        QStringList names;
        for (; object && object != root.parentWidget(); object = object->parent()) {
            names.prepend(object->objectName().isEmpty()
                              ? QString::fromLatin1(object->metaObject()->className())
                              : object->objectName());
        }
        return names.join(QLatin1Char('/'));
    };
    const auto walk = [&](auto& self, QAccessibleInterface* node, int depth) -> void {
        if (!node || !node->isValid() || depth > 80) {
            return;
        }
        const QAccessible::State state = node->state();
        // A menu's items are reached only with the menu open.
        if (node->role() == QAccessible::MenuItem && state.invisible) {
            return;
        }
        const bool acts =
            node->actionInterface() && !node->actionInterface()->actionNames().isEmpty();
        if ((state.focusable || acts) && node->text(QAccessible::Name).trimmed().isEmpty()) {
            found << QStringLiteral("%1 %2").arg(
                QString::fromLatin1(
                    QMetaEnum::fromType<QAccessible::Role>().valueToKey(node->role())),
                pathOf(node->object()));
        }
        switch (node->role()) {
            case QAccessible::Table:
            case QAccessible::Tree:
            case QAccessible::List:
            case QAccessible::TreeItem:
                return;
            default:
                break;
        }
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            // A drop-down's list is the box's own part; the text of an editable one is not.
            if (node->role() == QAccessible::ComboBox && child &&
                child->role() == QAccessible::List) {
                continue;
            }
            self(self, child, depth + 1);
        }
    };
    walk(walk, QAccessible::queryAccessibleInterface(&root), 0);
    return found;
}
