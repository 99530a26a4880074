#pragma once

#include <QIcon>

// The program's own icon, drawn at the sizes title bars, task bars and the about box ask for:
// a small table with a blue heading row and a bar chart over it. Every window shows it unless
// it has one of its own.
QIcon ProgramIcon();
