/*
 * Builds the finder's criteria pane and turns its buttons into changes to the criteria. The
 * constructor lays out a header row, then a Change button and a label for each criterion, then
 * Reset and the history box. Every control below the header goes into m_rows, which ToggleSearch
 * shows or hides before emitting the height the pane needs. Each Change button runs a chooser from
 * m_choosers inside FinderEvent. A confirmed chooser may narrow the programme or sector fields
 * through CutAvailability, and afterChooser then rebuilds the search condition before it signals
 * the window.
 */
#include "finder/CriteriaPane.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "core/CodeAvailability.h"
#include "finder/Availability.h"
#include "finder/ChooserEvents.h"
#include "finder/FinderLook.h"
#include "finder/FinderSql.h"
#include "platform/ui/Twips.h"

namespace {

const QColor kLabelBack(255, 255, 255);

constexpr int kExpandedTwips = 2500;
constexpr int kCollapsedMarginTwips = 75;

}  // namespace

CriteriaPane::CriteriaPane(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("sssAdvSearch"));
    auto* grid = new QGridLayout(this);
    // The left margin is 180 twips converted for this widget; the other margins are pixels.
    grid->setContentsMargins(ui::twipsToPixels(180, *this), 4, 8, 4);
    m_lblHeader =
        new QLabel(QStringLiteral("Select information to narrow the list of available files"));
    m_lblHeader->setObjectName(QStringLiteral("lblHeader"));
    m_lblHeader->setAlignment(Qt::AlignCenter);
    m_lblHeader->setFont(FinderFont(13.5, true));
    m_cmdSearch = new QPushButton(QStringLiteral("Advance Search -->"));
    m_cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    connect(m_cmdSearch, &QPushButton::clicked, this,
            [this] { ToggleSearch(m_cmdSearch->text().left(5)); });
    grid->addWidget(m_lblHeader, 0, 0, 1, 2);
    grid->addWidget(m_cmdSearch, 0, 2);

    struct Row {
        const char* button;
        const char* tip;
        const char* label;
        QLabel** target;
        void (CriteriaPane::*handler)();
    };
    // Each entry also holds where its label is stored and which handler its button runs, so the
    // loop fills the four label members.
    const Row rows[] = {
        {"sscmdGeo", "&Geographic Area...", "lblGeo", &m_lblGeo, &CriteriaPane::sscmdGeo_Click},
        {"sscmdIndProd", "&Industry or Product...", "lblIndProd", &m_lblIndProd,
         &CriteriaPane::sscmdIndProd_Click},
        {"sscmdFldType", "&Other Dimensions...", "lblFldType", &m_lblFldType,
         &CriteriaPane::sscmdFldType_Click},
        {"sscmdDataItem", "&Data Item...", "lblDataItems", &m_lblDataItems,
         &CriteriaPane::sscmdDataItem_Click},
    };
    int r = 1;
    for (const Row& row : rows) {
        auto* button = new QPushButton(QStringLiteral("Change"));
        button->setObjectName(QLatin1String(row.button));
        button->setToolTip(QLatin1String(row.tip));
        // Four buttons read "Change": a reader hears which.
        button->setAccessibleName(
            QStringLiteral("Change ") +
            QString(QLatin1String(row.tip)).remove(QLatin1Char('&')).chopped(3));
        connect(button, &QPushButton::clicked, this, [this, h = row.handler] { (this->*h)(); });
        auto* label = new QLabel;
        label->setObjectName(QLatin1String(row.label));
        // Plain text keeps a criterion's label from being read as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, kLabelBack);
        label->setPalette(palette);
        label->setFont(FinderFont(12));
        label->setFrameShape(QFrame::StyledPanel);
        *row.target = label;
        // Everything in m_rows folds with the pane, and that includes Reset and the history box
        // added below.
        m_rows << button << label;
        grid->addWidget(button, r, 0);
        grid->addWidget(label, r, 1, 1, 2);
        ++r;
    }
    auto* reset = new QPushButton(QStringLiteral("&Reset"));
    reset->setObjectName(QStringLiteral("sscmdReset"));
    connect(reset, &QPushButton::clicked, this, &CriteriaPane::resetClicked);
    m_sschkHistory = new QCheckBox(QStringLiteral("Include Historical Data"));
    m_sschkHistory->setObjectName(QStringLiteral("sschkHistory"));
    connect(m_sschkHistory, &QCheckBox::toggled, this,
            [this](bool on) { sschkHistory_Click(on ? 1 : 0); });
    m_rows << reset << m_sschkHistory;
    grid->addWidget(reset, r, 0);
    grid->addWidget(m_sschkHistory, r, 1, 1, 2);
    grid->setColumnStretch(1, 1);
}

void CriteriaPane::showCriteria() {
    const FinderCriteria& c = finderCriteria();
    m_lblGeo->setText(LabelText(c.GeoCodeLabel));
    m_lblIndProd->setText(LabelText(c.IndCodeLabel));
    m_lblDataItems->setText(LabelText(c.DataItemLabel));
    m_lblFldType->setText(LabelText(c.DataTypeLabel));
}

void CriteriaPane::clear() {
    {
        // Blocking the signal keeps the cleared box from running sschkHistory_Click, which would
        // rebuild the condition and emit historyChanged.
        const QSignalBlocker block(m_sschkHistory);
        m_sschkHistory->setChecked(false);
    }
    ToggleSearch(QStringLiteral("BASIC"));
}

void CriteriaPane::ToggleSearch(const QString& searchType) {
    const QString type = searchType.toUpper();
    // The type is matched after upper-casing, and any other text leaves the pane as it is.
    if (type == QLatin1String("BASIC")) {
        m_cmdSearch->setText(QStringLiteral("Advance Search -->"));
        m_advanced = false;
        showRows(false);
    } else if (type == QLatin1String("ADVANCE") || type == QLatin1String("ADVAN")) {
        m_cmdSearch->setText(QStringLiteral("Basic Search -->"));
        m_advanced = true;
        showRows(true);
    }
}

void CriteriaPane::showRows(bool shown) {
    for (QWidget* w : m_rows) {
        w->setVisible(shown);
    }
    // Unfolded, the pane asks for 2500 twips or its size hint, whichever is taller. Folded, it
    // asks for the search button's height plus 75 twips.
    emit heightWanted(
        shown ? std::max(ui::twipsToPixels(kExpandedTwips, *this), sizeHint().height())
              : m_cmdSearch->sizeHint().height() + ui::twipsToPixels(kCollapsedMarginTwips, *this));
}

void CriteriaPane::mousePressEvent(QMouseEvent* event) {
    // A click on the pane's background folds it.
    ToggleSearch(QStringLiteral("BASIC"));
    // The base handler still runs after the fold.
    QFrame::mousePressEvent(event);
}

int CriteriaPane::rowsShown() const {
    // isHidden counts controls that are not hidden themselves, so the count stays the same when
    // the whole pane is off screen.
    return static_cast<int>(
        std::count_if(m_rows.begin(), m_rows.end(), [](QWidget* w) { return !w->isHidden(); }));
}

void CriteriaPane::afterChooser() {
    // The condition is rebuilt before criteriaChosen, so listeners reload from the new condition.
    BuildSearchWhere(finderCriteria());
    emit criteriaChosen();
}

void CriteriaPane::sscmdGeo_Click() {
    FinderEvent([this] {
        if (!m_choosers.geography || !m_choosers.geography()) {
            return;  // a cancelled chooser changes nothing
        }
        afterChooser();
    });
}

void CriteriaPane::sscmdIndProd_Click() {
    FinderEvent([this] {
        if (!m_choosers.industryOrProduct) {
            return;
        }
        const std::optional<IndProdChoice> choice = m_choosers.industryOrProduct();
        // The chooser answers none when it was cancelled.
        if (!choice) {
            return;
        }
        FinderCriteria& c = finderCriteria();
        c.IndProdFlag = choice->indProdFlag;
        // The chosen code's availability is looked up in the chooser's file and field and then cut
        // into its parts.
        const AvailabilityParts r = CutAvailability(
            GetCodeAvailability(c.IndCode, choice->naicsFileName, choice->naicsFldName));
        c.NaicsLevel = r.level;
        c.ProgCode = r.programmes;
        // An industry choice with a code keeps the two-digit sector, and the file name without its
        // first three characters. Otherwise the product sectors are kept, for example "'31','42'"
        // from "006'VL'!'31','42'", or the whole text when it has no "!".
        if (!c.IndCode.isEmpty() && c.IndProdFlag != 0) {
            c.Sector = r.industrySector;
            c.NaicsFileName = choice->naicsFileName.mid(3);
            c.NaicsFldName = choice->naicsFldName;
        } else {
            c.Sector = r.productSectors;
        }
        // ChosenSector keeps a copy of the sector picked here.
        c.ChosenSector = c.Sector;
        afterChooser();
    });
}

void CriteriaPane::chooseFieldItems(const QString& opType, QString FinderCriteria::*code) {
    FinderEvent([this, opType, code] {
        if (!m_choosers.fieldItems || !m_choosers.fieldItems(opType)) {
            return;
        }
        FinderCriteria& c = finderCriteria();
        // With no code chosen, the programme list stays as it was.
        if (!(c.*code).isEmpty()) {
            c.ProgCode = CutAvailability(GetCodeAvailability(c.*code, QStringLiteral("DD_FIELD"),
                                                             QStringLiteral("Fldname")))
                             .programmes;
        }
        afterChooser();
    });
}

void CriteriaPane::sscmdFldType_Click() {
    chooseFieldItems(QStringLiteral("OTHER"), &FinderCriteria::dataType);
}

void CriteriaPane::sscmdDataItem_Click() {
    chooseFieldItems(QStringLiteral("DATA"), &FinderCriteria::DataItem);
}

void CriteriaPane::sschkHistory_Click(int value) {
    FinderEvent([this, value] {
        // A checked box stores -1 and an unchecked one stores 0.
        finderCriteria().HistFlag = value != 0 ? -1 : 0;
        BuildSearchWhere(finderCriteria());
        emit historyChanged();
    });
}
