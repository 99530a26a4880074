#pragma once

// The display preferences of the grid windows, kept in the settings section "Prefs". They
// belong to the program, not to the preferences dialog, so they outlive its window: readers
// use displayPrefs() at any time. Each flag holds 0 or 1.
struct DisplayPrefs {
    short FormatFlag = 1;
    short ShowRowFlag = 0;
    short ToolTipsFlag = 1;
    short MergeColFlag = 0;
    short GreenLineFlag = 0;
    short GridLineFlag = 0;
    short LayoutFlag = 1;
    // How the dialog was last left: true unless with OK.
    bool Cancelled = true;

    // The seven flags from "Prefs"; a value that does not read as a number gives its default.
    void load();
    // The seven flags to "Prefs", each as "0" or "1".
    void save() const;

    bool operator==(const DisplayPrefs&) const = default;
};

// The current context's set, read at start-up.
DisplayPrefs& displayPrefs();
