#pragma once

// The busy mouse pointer over the whole program, as one switch: setting it again while it
// shows changes nothing, and restoring goes straight back to the default pointer.
namespace ui {

void setBusyPointer();
void restorePointer();
bool isBusyPointer();

// Busy pointer for a local stretch of work; leaves it as it found it.
class Hourglass {
  public:
    Hourglass() : m_wasBusy(isBusyPointer()) { setBusyPointer(); }
    ~Hourglass() {
        if (!m_wasBusy) {
            restorePointer();
        }
    }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

  private:
    bool m_wasBusy;
};

}  // namespace ui
