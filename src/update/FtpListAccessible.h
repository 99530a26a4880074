#pragma once

// The FTP listing on the accessibility bus: a table whose children are the column headings,
// then the cells row by row (the order the view's own focus and selection events count in).
// A row's first cell carries its tick box: its Toggle action ticks or unticks the file as a
// click on the box does; the other cells' Toggle selects or unselects the row.
//
// Installs the listing's factory; every FtpListView does so first when made, before anything
// asks for its interface: the toolkit keeps the first one made for an object, and with a reader
// on the bus the view's own set-up already asks (Qt keeps a factory once, however often it is
// installed).
void installFtpListAccessibility();
