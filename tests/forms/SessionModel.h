#pragma once
// What the eleven rows must show, worked out independently of the program:
// whole milliseconds on the same clock, and a label that shows the total as
// it stood at the row's last tick, stop or reset.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

class SessionModel {
 public:
  struct Row {
    bool running = false;
    std::int64_t total = 0;  // as of the last tick, stop or reset
    std::int64_t since = 0;  // when running: the clock at the last addition
    std::int64_t shown = 0;  // what the label shows
  };

  explicit SessionModel(std::int64_t now) : now_(now) {}

  void AdvanceTo(std::int64_t now) { now_ = now; }

  void Toggle(int index) {
    Row& row = rows_[index];
    if (row.running) {
      row.total += now_ - row.since;
      row.shown = row.total;
    } else {
      row.since = now_;
    }
    row.running = !row.running;
  }

  void Reset(int index) {
    Row& row = rows_[index];
    row.total = 0;
    row.since = now_;
    row.shown = 0;
  }

  void Tick() {
    for (Row& row : rows_) {
      if (row.running) {
        row.total += now_ - row.since;
        row.since = now_;
      }
      row.shown = row.total;
    }
  }

  const Row& At(int index) const { return rows_[index]; }

  static std::string Text(std::int64_t milliseconds) {
    const std::int64_t ofDay = milliseconds % 86'400'000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(ofDay / 3'600'000),
                  static_cast<int>(ofDay / 60'000 % 60), static_cast<int>(ofDay / 1000 % 60));
    return text;
  }

 private:
  std::int64_t now_;
  std::array<Row, 11> rows_{};
};
