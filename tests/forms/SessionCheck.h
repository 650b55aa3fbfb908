/*
 * Walks the form's rows beside the model's and stops at the first that differs in run state, label
 * text or elapsed time, returning a failure that prints both sides.
 */
#pragma once
// Compares every row of the real main window with the model.

#include <gtest/gtest.h>

#include <string>

#include "forms/MainForm.h"
#include "forms/SessionModel.h"
#include "vcl/StandardControls.h"

inline ::testing::AssertionResult RowsMatch(forms::TForm1& form, const SessionModel& model) {
  // The model's array holds 11 rows and At() indexes it without a bounds check, so RowCount must
  // not exceed 11.
  for (int i = 0; i < forms::TForm1::RowCount; ++i) {
    const counting::TRowController& row = *form.Rows->Items(i);
    const SessionModel::Row& expected = model.At(i);
    const std::string label = row.TimeLabel->Caption();
    // Whole milliseconds are the model's unit, so the totals compare as exact integers.
    const std::int64_t elapsed = counting::ToMilliseconds(row.Elapsed);
    if (row.RunBox->Checked() != expected.running || label != SessionModel::Text(expected.shown) ||
        elapsed != expected.total) {
      return ::testing::AssertionFailure()
             << "row " << i << ": shows " << label
             << (row.RunBox->Checked() ? " running" : " stopped") << " with " << elapsed
             << " ms; expected " << SessionModel::Text(expected.shown)
             << (expected.running ? " running" : " stopped") << " with " << expected.total << " ms";
    }
  }
  return ::testing::AssertionSuccess();
}
