// What a screen reader finds in the two windows and can do there: the
// windows' roles, the rows' times when asked and never unasked, the
// keyboard, and the name boxes' answers to every text question.

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <utility>
#include <vector>

#include "forms/MainFormFixture.h"
#include "support/CaseNames.h"

namespace {

using forms::TAboutForm;
using ScreenReaderTest = MainFormTest;

QAccessibleInterface* Face(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget);
}

// An edit box as a reader reaches it: through its text and editing
// interfaces.
struct ReadersView {
  QLineEdit* edit = nullptr;
  QAccessibleTextInterface* text = nullptr;
  QAccessibleEditableTextInterface* editable = nullptr;
};

// Gives `box` the text `name` and the view a reader has of it; fails when Qt
// offers no text or editing interface for it.
void ReachWithName(vcl::TEdit* box, const QString& name, ReadersView* view) {
  view->edit = static_cast<QLineEdit*>(box->Handle());
  view->text = Face(view->edit)->textInterface();
  view->editable = Face(view->edit)->editableTextInterface();
  ASSERT_NE(view->text, nullptr);
  ASSERT_NE(view->editable, nullptr);
  view->edit->setText(name);
}

QString Said(vcl::TControl* control, QAccessible::Text what) {
  QAccessibleInterface* face = Face(control->Handle());
  return face != nullptr ? face->text(what) : QString("(none)");
}

TEST_F(ScreenReaderTest, TheWindowsAreAFrameAndAnAlertNamedByTheirCaptions) {
  QAccessibleInterface* main = Face(form_->Handle());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->role(), QAccessible::Window);
  EXPECT_EQ(main->text(QAccessible::Name), "Vantrel");
  ClickHelpAnd([&](TAboutForm& about) {
    QAccessibleInterface* window = Face(about.Handle());
    ASSERT_NE(window, nullptr);
    // An alert, as a message box is: readers read its labels when it opens.
    EXPECT_EQ(window->role(), QAccessible::AlertMessage);
    EXPECT_EQ(window->text(QAccessible::Name), "About Vantrel");
    EXPECT_EQ(Said(about.Label1, QAccessible::Name), "Vantrel 2.0 beta 1");
    EXPECT_EQ(Said(about.Label2, QAccessible::Name), "Orbisk");
    EXPECT_EQ(Face(about.Label1->Handle())->role(), QAccessible::StaticText);
  });
}

TEST_F(ScreenReaderTest, TheTimeReadWhenAskedIsTheOneShownNow) {
  // The same interfaces asked again and again, as a reader keeps them.
  QTest::mouseClick(Row(2).RunBox->Handle(), Qt::LeftButton);
  QTest::mouseClick(Row(9).RunBox->Handle(), Qt::LeftButton);
  const auto expectCurrent = [&](const char* when) {
    for (int i = 0; i < forms::TForm1::RowCount; ++i) {
      const QString shown = QString::fromStdString(Shown(i));
      EXPECT_EQ(Said(Row(i).TimeLabel, QAccessible::Name), shown) << when << ", row " << i;
      EXPECT_EQ(Said(Row(i).ResetButton, QAccessible::Description), shown) << when << ", row " << i;
      EXPECT_EQ(Said(Row(i).RunBox, QAccessible::Description), shown) << when << ", row " << i;
    }
  };
  expectCurrent("at the start");
  TickAfter(1000);
  TickAfter(1000);
  ASSERT_EQ(Shown(2), "00:00:02");
  expectCurrent("two ticks on");
  QTest::mouseClick(Row(2).ResetButton->Handle(), Qt::LeftButton);
  ASSERT_EQ(Shown(2), "00:00:00");
  expectCurrent("after a reset");
  clock_.Advance(1500);
  QTest::mouseClick(Row(9).RunBox->Handle(), Qt::LeftButton);  // stopped: shown at once
  ASSERT_EQ(Shown(9), "00:00:03");
  expectCurrent("after a stop between ticks");
  // Read off the row when asked; nothing is stored where Qt keeps a
  // description.
  EXPECT_TRUE(Row(2).RunBox->Handle()->accessibleDescription().isEmpty());
}

TEST(FormWindowRole, ADialogThatAsksSomethingIsADialogNotAnAlert) {
  vcl::TForm form(nullptr);
  form.SetBorderStyle(vcl::TFormBorderStyle::Dialog);
  auto* label = new vcl::TLabel(&form);
  label->SetParent(&form);
  EXPECT_EQ(Face(form.Handle())->role(), QAccessible::AlertMessage);
  auto* edit = new vcl::TEdit(&form);
  edit->SetParent(&form);
  EXPECT_EQ(Face(form.Handle())->role(), QAccessible::Dialog);
  form.SetBorderStyle(vcl::TFormBorderStyle::Sizeable);
  EXPECT_EQ(Face(form.Handle())->role(), QAccessible::Window);
}

TEST_F(ScreenReaderTest, F1OpensAboutFromAnywhereAndFocusComesBackAfter) {
  // Readers find the key as the shortcut of the button's press action.
  QAccessibleActionInterface* actions = Face(form_->AboutBitBtn->Handle())->actionInterface();
  ASSERT_NE(actions, nullptr);
  EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
            QStringList{"F1"});
  form_->Handle()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Handle()));
  vcl::TWinControl* places[] = {Row(0).NameEdit, Row(3).RunBox, Row(10).ResetButton};
  for (vcl::TWinControl* place : places) {
    place->SetFocus();
    ASSERT_TRUE(place->Focused());
    // F1 presses "?" a moment later; once About is open, Esc closes it.
    bool opened = false;
    bool closed = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      TAboutForm* about = OpenAboutForm();
      if (about != nullptr && about->Modal() && !opened) {
        opened = true;
        QTest::keyClick(about->Handle(), Qt::Key_Escape);
      } else if (opened && about == nullptr) {
        closed = true;
      }
    });
    watch.start();
    QTest::keyClick(place->Handle(), Qt::Key_F1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 3000))
        << Said(place, QAccessible::Name).toStdString()
        << (opened ? ": not closed" : ": not opened");
    watch.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return place->Focused(); }, 2000))
        << Said(place, QAccessible::Name).toStdString() << " lost the focus to "
        << (QApplication::focusWidget() != nullptr
                ? Face(QApplication::focusWidget())->text(QAccessible::Name).toStdString()
                : "nothing");
  }
}

TEST_F(ScreenReaderTest, EnterAndReturnPressAFocusedButton) {
  form_->Handle()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Handle()));
  const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Return, Qt::NoModifier},
                                                            {Qt::Key_Enter, Qt::KeypadModifier}};
  for (const auto& [key, modifiers] : keys) {
    QTest::mouseClick(Row(4).RunBox->Handle(), Qt::LeftButton);
    TickAfter(3000);
    ASSERT_EQ(Shown(4), "00:00:03");
    Row(4).ResetButton->SetFocus();
    QTest::keyClick(Row(4).ResetButton->Handle(), key, modifiers);
    EXPECT_EQ(Shown(4), "00:00:00") << "key " << key;
    // Enter on a run box is not a toggle.
    Row(4).RunBox->SetFocus();
    QTest::keyClick(Row(4).RunBox->Handle(), key, modifiers);
    EXPECT_TRUE(Row(4).RunBox->Checked()) << "key " << key;
    QTest::mouseClick(Row(4).RunBox->Handle(), Qt::LeftButton);

    ClickHelpAnd([&](TAboutForm& about) {
      about.Button1->SetFocus();
      QTest::keyClick(about.Button1->Handle(), key, modifiers);
      EXPECT_EQ(about.ModalResult(), vcl::mrCancel) << "key " << key;
    });
  }
}

// Every text question a screen reader may ask of a name box, at offsets
// across each text: each is answered at once, with a range inside the text.
struct TextCase {
  const char* what;
  QString text;
  bool longest = false;  // the longest text a name box holds, instead
};

void PrintTo(const TextCase& textCase, std::ostream* out) {
  *out << textCase.what;
}

class NameBoxText : public ScreenReaderTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(NameBoxText, EveryQuestionIsAnsweredPromptlyInsideTheText) {
  auto* edit = static_cast<QLineEdit*>(Row(0).NameEdit->Handle());
  QString text = GetParam().text;
  if (GetParam().longest) {
    const QString words = QStringLiteral("tea time, then more. ");
    text = words.repeated(edit->maxLength() / words.size() + 1).left(edit->maxLength());
  }
  edit->setText(text);
  ASSERT_EQ(edit->text(), text);
  edit->setCursorPosition(static_cast<int>(text.size()) / 2);
  QAccessibleTextInterface* face = Face(edit)->textInterface();
  ASSERT_NE(face, nullptr);
  // Offsets count characters (code points), as AT-SPI does.
  // (A list of uint on Qt 6.4, of char32_t on 6.8.)
  const auto characters = text.toUcs4();
  const int length = static_cast<int>(characters.size());
  ASSERT_EQ(face->characterCount(), length);
  const auto mid = [&](int start, int end) {
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()) + start,
                             end - start);
  };

  const QAccessible::TextBoundaryType kinds[] = {
      QAccessible::CharBoundary, QAccessible::WordBoundary,      QAccessible::SentenceBoundary,
      QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary};
  const int offsets[] = {-2, -1, 0, 1, length / 2, length - 1, length, length + 1};
  for (const QAccessible::TextBoundaryType kind : kinds) {
    for (const int offset : offsets) {
      const std::string where = std::string(GetParam().what) + ", boundary " +
                                std::to_string(kind) + ", offset " + std::to_string(offset);
      int start[3] = {};
      int end[3] = {};
      QString answer[3];
      QElapsedTimer timer;
      timer.start();
      answer[0] = face->textBeforeOffset(offset, kind, &start[0], &end[0]);
      answer[1] = face->textAtOffset(offset, kind, &start[1], &end[1]);
      answer[2] = face->textAfterOffset(offset, kind, &start[2], &end[2]);
      EXPECT_LT(timer.elapsed(), 1000) << where;
      for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(0 <= start[i] && start[i] <= end[i] && end[i] <= length)
            << where << ": [" << start[i] << ", " << end[i] << ")";
        EXPECT_EQ(answer[i], mid(start[i], end[i])) << where;
      }
      // In order: what is before ends where what is at begins, and what is
      // after begins where it ends.
      EXPECT_LE(end[0], start[1]) << where;
      EXPECT_LE(end[1], start[2]) << where;
      const int at = offset == -2 ? face->cursorPosition() : offset;
      if (0 <= at && at < length) {
        EXPECT_TRUE(start[1] <= at && at < end[1])
            << where << ": [" << start[1] << ", " << end[1] << ") does not hold the offset";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NameBoxText,
    ::testing::Values(TextCase{"empty", ""}, TextCase{"spaces only", "     "},
                      TextCase{"one word", "tea"}, TextCase{"two words", "tea time"},
                      TextCase{"punctuation", "Tea, then: time! (2 min.) Done? Yes..."},
                      TextCase{"scripts", QString::fromUtf8("Ελληνικά русский 中文字 עברית "
                                                            "العربية हिन्दी ไทยภาษา")},
                      TextCase{"combining marks", QString::fromUtf8("e\u0301te\u0301 n\u0303o "
                                                                    "a\u0308\u0301 ")},
                      TextCase{"emoji", QString::fromUtf8("tea \U0001F375 time \U0001F469\u200D"
                                                          "\U0001F469\u200D\U0001F467 "
                                                          "\U0001F1E9\U0001F1EA \U0001F44D"
                                                          "\U0001F3FD")},
                      TextCase{"longest", QString(), true}),
    [](const ::testing::TestParamInfo<TextCase>& param) {
      return testing_support::Identifier(param.param.what);
    });

TEST_F(ScreenReaderTest, WordsCharactersAndTheCaretAreTheOnesTheUserSees) {
  auto* edit = static_cast<QLineEdit*>(Row(0).NameEdit->Handle());
  QAccessibleTextInterface* face = Face(edit)->textInterface();
  ASSERT_NE(face, nullptr);
  int start = -1;
  int end = -1;
  edit->setText("tea time");
  // Ctrl+Left from the end lands at 4; a reader then asks for the word there
  // and, at the end, for the word just typed.
  EXPECT_EQ(face->textAtOffset(4, QAccessible::WordBoundary, &start, &end), "time");
  EXPECT_EQ(face->textAtOffset(8, QAccessible::WordBoundary, &start, &end), "time");
  EXPECT_EQ(face->textAtOffset(0, QAccessible::WordBoundary, &start, &end), "tea");
  EXPECT_EQ(face->textBeforeOffset(4, QAccessible::WordBoundary, &start, &end), " ");
  EXPECT_EQ(face->textAtOffset(2, QAccessible::LineBoundary, &start, &end), "tea time");
  EXPECT_EQ(face->textAtOffset(8, QAccessible::CharBoundary, &start, &end), "");
  EXPECT_EQ(face->textBeforeOffset(8, QAccessible::CharBoundary, &start, &end), "e");
  edit->setCursorPosition(1);
  EXPECT_EQ(face->textAtOffset(-2, QAccessible::WordBoundary, &start, &end), "tea");

  // A letter with its combining marks, and an emoji family, are one
  // character each.
  const QString family = QString::fromUtf8("\U0001F469\u200D\U0001F469\u200D\U0001F467");
  edit->setText(QString::fromUtf8("a\u0308\u0301") + family + "x");
  EXPECT_EQ(face->textAtOffset(1, QAccessible::CharBoundary, &start, &end),
            QString::fromUtf8("a\u0308\u0301"));
  EXPECT_EQ(face->textAtOffset(3, QAccessible::CharBoundary, &start, &end), family);
  EXPECT_EQ(face->textAfterOffset(3, QAccessible::CharBoundary, &start, &end), "x");

  // A reader that edits goes through the box like the user.
  QAccessibleEditableTextInterface* editable = Face(edit)->editableTextInterface();
  ASSERT_NE(editable, nullptr);
  edit->setText("time");
  editable->insertText(0, "tea ");
  EXPECT_EQ(Row(0).NameEdit->Text(), "tea time");
  editable->deleteText(3, 8);
  EXPECT_EQ(Row(0).NameEdit->Text(), "tea");
  face->setCursorPosition(2);
  EXPECT_EQ(edit->cursorPosition(), 2);
  face->setSelection(0, 0, 3);
  EXPECT_EQ(edit->selectedText(), "tea");
}

// A name with characters beyond the Basic Multilingual Plane, which take two
// UTF-16 units each: a reader counts, reads and edits it by character.
TEST_F(ScreenReaderTest, ANameIsCountedReadAndEditedByCharacter) {
  const QString runner = QString::fromUtf8("\U0001F3C3");
  const QString rare = QString::fromUtf8("\U00020BB7");
  const QStringList characters = {"R", "u", "n", " ", runner, " ", "5", "k", " ", rare, "\u91CE"};
  const QString name = characters.join("");
  ReadersView view;
  ASSERT_NO_FATAL_FAILURE(ReachWithName(Row(0).NameEdit, name, &view));
  const auto [edit, face, editable] = view;

  EXPECT_EQ(face->characterCount(), 11);
  EXPECT_EQ(face->cursorPosition(), 11);
  for (int i = 0; i < 11; ++i) {
    int start = -1;
    int end = -1;
    EXPECT_EQ(face->textAtOffset(i, QAccessible::CharBoundary, &start, &end), characters[i])
        << "character " << i;
    EXPECT_EQ(start, i);
    EXPECT_EQ(end, i + 1);
    EXPECT_EQ(face->text(i, i + 1), characters[i]) << "character " << i;
  }
  int start = -1;
  int end = -1;
  EXPECT_EQ(face->textBeforeOffset(11, QAccessible::CharBoundary, &start, &end), "\u91CE");
  EXPECT_EQ(start, 10);
  EXPECT_EQ(face->textAfterOffset(3, QAccessible::CharBoundary, &start, &end), runner);
  EXPECT_EQ(end, 5);
  EXPECT_EQ(face->textAtOffset(7, QAccessible::WordBoundary, &start, &end), "5k");
  EXPECT_EQ(std::pair(start, end), std::pair(6, 8));
  EXPECT_EQ(face->text(0, -1), name);

  // The caret and the selection, both ways.
  face->setCursorPosition(9);
  EXPECT_EQ(edit->cursorPosition(), 10);
  edit->setCursorPosition(12);
  EXPECT_EQ(face->cursorPosition(), 10);
  face->setSelection(0, 4, 5);
  EXPECT_EQ(edit->selectedText(), runner);
  face->selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(4, 5));

  // Each character's place covers the whole of it, and the next one begins
  // after it.
  const QRect runnerPlace = face->characterRect(4);
  EXPECT_GT(runnerPlace.width(), 1);
  EXPECT_GE(face->characterRect(5).left(), runnerPlace.right());
  const QRect rarePlace = face->characterRect(9);
  EXPECT_GE(face->characterRect(10).left(), rarePlace.right());

  // Editing by character.
  editable->deleteText(4, 6);
  EXPECT_EQ(edit->text(), QString::fromUtf8("Run 5k \U00020BB7\u91CE"));
  editable->insertText(4, runner + " ");
  EXPECT_EQ(edit->text(), name);
  editable->replaceText(9, 10, "x");
  EXPECT_EQ(edit->text(), QString::fromUtf8("Run \U0001F3C3 5k x\u91CE"));
  EXPECT_EQ(face->cursorPosition(), 10);
}

// Requests outside the text, as a fuzzer or a reader with a stale count sends
// them: each answers nothing and changes nothing.
TEST_F(ScreenReaderTest, RequestsOutsideANameAnswerNothing) {
  const QString name = QString::fromUtf8("Run \U0001F3C3 5k \U00020BB7\u91CE");
  ReadersView view;
  ASSERT_NO_FATAL_FAILURE(ReachWithName(Row(0).NameEdit, name, &view));
  const auto [edit, face, editable] = view;
  edit->setCursorPosition(2);
  // (-1 as the end of a range is the end of the text, as AT-SPI has it.)
  const int outside[] = {-1, -3, 12, 13, INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1};
  for (const int offset : outside) {
    const std::string where = "offset " + std::to_string(offset);
    for (const auto kind : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                            QAccessible::SentenceBoundary, QAccessible::LineBoundary}) {
      int start = -7;
      int end = -7;
      EXPECT_EQ(face->textAtOffset(offset, kind, &start, &end), "") << where;
      EXPECT_TRUE(start == end && (start == 0 || start == 11)) << where << ": " << start;
      EXPECT_EQ(face->textBeforeOffset(offset, kind, &start, &end), "") << where;
      EXPECT_EQ(face->textAfterOffset(offset, kind, &start, &end), "") << where;
    }
    EXPECT_EQ(face->characterRect(offset), QRect()) << where;
    EXPECT_EQ(face->text(offset, 11), "") << where;
    face->setCursorPosition(offset);
    face->setSelection(0, offset, 5);
    face->scrollToSubstring(offset, offset);
    editable->insertText(offset, "x");
    editable->deleteText(offset, 5);
    editable->replaceText(offset, offset, "x");
    if (offset != -1) {
      EXPECT_EQ(face->text(0, offset), "") << where;
      face->setSelection(0, 1, offset);
      editable->deleteText(1, offset);
    }
    EXPECT_EQ(edit->text(), name) << where;
    EXPECT_EQ(edit->cursorPosition(), 2) << where;
    EXPECT_FALSE(edit->hasSelectedText()) << where;
  }
  // Reversed ranges, and selections other than the first.
  EXPECT_EQ(face->text(5, 4), "");
  face->setSelection(0, 5, 4);
  face->setSelection(1, 0, 3);
  face->setSelection(-1, 0, 3);
  face->addSelection(6, 2);
  EXPECT_FALSE(edit->hasSelectedText());
  editable->deleteText(5, 4);
  editable->replaceText(8, 2, "x");
  EXPECT_EQ(edit->text(), name);
  int start = -7;
  int end = -7;
  face->selection(1, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(0, 0));
  face->selection(INT32_MIN, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(0, 0));
  // The end of the text is inside it: the caret's place, the empty text there.
  EXPECT_FALSE(face->characterRect(11).isEmpty());
  EXPECT_EQ(face->text(11, 11), "");
  EXPECT_EQ(face->text(4, -1), name.mid(4));
}

// A reader asks for the offset at a point (where the mouse is, for a
// magnifier or a reader that follows it): at each character's own place
// it is that character's offset, counted in characters, before an emoji
// and after it.
TEST_F(ScreenReaderTest, APointOnACharacterIsThatCharactersOffset) {
  auto* edit = static_cast<QLineEdit*>(Row(0).NameEdit->Handle());
  QAccessibleTextInterface* face = Face(edit)->textInterface();
  ASSERT_NE(face, nullptr);
  const QString names[] = {"Run 5k", QString::fromUtf8("Run \U0001F3C3 5k"),
                           QString::fromUtf8("\U0001F3C3\U00020BB7 x")};
  for (const QString& name : names) {
    edit->setText(name);
    std::vector<int> expected;
    std::vector<int> answered;
    for (int offset = 0; offset < face->characterCount(); ++offset) {
      const QRect place = face->characterRect(offset);
      expected.push_back(offset);
      answered.push_back(face->offsetAtPoint(place.center()));
    }
    EXPECT_EQ(answered, expected) << name.toStdString()
                                  << ": the offset at each character's centre";
  }
  EXPECT_EQ(face->offsetAtPoint(edit->mapToGlobal(QPoint(-1, edit->height() / 2))), -1)
      << "left of the box";
}

}  // namespace
