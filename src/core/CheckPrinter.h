#pragma once

// True when a default printer is installed; otherwise says how to install one ("Printer
// Error") and returns false.
bool CheckPrinter();
