#pragma once

// The display preferences of the grid windows, kept in the settings section "Prefs". They
// belong to the program, not to the preferences dialog, so they outlive its window: readers
// use displayPrefs() at any time. Each flag holds 0 or 1; a new set holds the settings'
// defaults.
struct DisplayPrefs {
    short FormatFlag = defaultFlag("Format");
    short ShowRowFlag = defaultFlag("ShowRow");
    short ToolTipsFlag = defaultFlag("ToolTips");
    short MergeColFlag = defaultFlag("MergeCol");
    short GreenLineFlag = defaultFlag("GreenLine");
    short GridLineFlag = defaultFlag("GridLine");
    short LayoutFlag = defaultFlag("Layout");
    // How the dialog was last left: true unless with OK.
    bool Cancelled = true;

    // The seven flags from "Prefs"; a value that does not read as a number gives its default.
    void load();
    // The seven flags to "Prefs", each as "0" or "1".
    void save() const;

    bool operator==(const DisplayPrefs&) const = default;

    // The default of a key of "Prefs".
    static short defaultFlag(const char* key);
};

// The current context's set, read at start-up.
DisplayPrefs& displayPrefs();
