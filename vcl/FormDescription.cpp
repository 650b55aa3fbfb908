/*
 * Turns the text of a form description into a tree of objects, properties and values in one
 * recursive-descent pass. ReadFormDescription hands the text to a Reader, whose methods share one
 * cursor, pos_, and the line it stands on, line_. ReadObject calls itself for a nested object, and
 * ReadValue picks the kind of a value from its first character. The first syntax error throws, so
 * the caller gets a whole tree or none.
 */
#include "vcl/FormDescription.h"

#include <cctype>
#include <charconv>

#include "vcl/Exception.h"

namespace vcl {

std::string TDescribedValue::Describe() const {
  switch (kind) {
    case Kind::Integer:
      return "the number " + std::to_string(integer);
    case Kind::String:
      return "the string '" + text + "'";
    case Kind::Identifier:
      return "the name " + text;
    case Kind::Set: {
      std::string joined;
      for (const std::string& item : set) {
        joined += (joined.empty() ? "" : ", ") + item;
      }
      return "the set [" + joined + "]";
    }
  }
  return "a value";
}

namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  TDescribedObject ReadDescription() {
    SkipSpace();
    TDescribedObject root = ReadObject();
    SkipSpace();
    if (!AtEnd()) {
      Fail("text after the final 'end'");
    }
    return root;
  }

 private:
  TDescribedObject ReadObject() {
    TDescribedObject object;
    // The callers have already skipped to the word 'object', so this is the line it stands on.
    object.line = line_;
    ExpectWord("object");
    object.name = ReadIdentifier("an object name");
    Expect(':');
    object.className = ReadIdentifier("a class name");
    while (true) {
      SkipSpace();
      if (AtEnd()) {
        Fail("the object " + object.name + " has no 'end'");
      }
      // Taken after SkipSpace, so the mark lies on the word itself and not on the blank lines or
      // comments before it.
      const std::size_t mark = pos_;
      const int markLine = line_;
      const std::string word = ReadIdentifier("a property, an object or 'end'");
      if (word == "end") {
        return object;
      }
      if (word == "object") {
        // Steps back to the word 'object', because the nested ReadObject expects to read it
        // itself.
        pos_ = mark;
        line_ = markLine;
        object.children.push_back(ReadObject());
        continue;
      }
      TDescribedProperty property;
      property.line = markLine;
      property.name = word;
      // No space is skipped before the dot: "Font.Height" is one name, while "Font .Height" ends
      // at Font and fails for want of '='.
      while (Peek() == '.') {
        ++pos_;
        property.name += "." + ReadIdentifier("a property name after '.'");
      }
      Expect('=');
      property.value = ReadValue();
      object.properties.push_back(std::move(property));
    }
  }

  TDescribedValue ReadValue() {
    SkipSpace();
    TDescribedValue value;
    const char c = Peek();
    if (c == '\'') {
      value.kind = TDescribedValue::Kind::String;
      value.text = ReadString();
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      value.kind = TDescribedValue::Kind::Integer;
      value.integer = ReadInteger();
    } else if (c == '[') {
      value.kind = TDescribedValue::Kind::Set;
      ++pos_;
      SkipSpace();
      // "[]" is an empty set. After a comma another member is required, so "[a,]" fails.
      if (Peek() != ']') {
        value.set.push_back(ReadIdentifier("a set member"));
        while (SkipSpace(), Peek() == ',') {
          ++pos_;
          value.set.push_back(ReadIdentifier("a set member"));
        }
      }
      Expect(']');
    } else {
      // The end of the text lands here too, as Peek then gives '\0', and ReadIdentifier fails with
      // "expected a value".
      value.kind = TDescribedValue::Kind::Identifier;
      value.text = ReadIdentifier("a value");
    }
    return value;
  }

  std::string ReadString() {
    ++pos_;  // the opening quote
    std::string result;
    while (true) {
      // A line break inside a string would go uncounted, since only SkipSpace advances line_.
      if (AtEnd() || Peek() == '\n') {
        Fail("a string is not closed on its line");
      }
      const char c = text_[pos_++];
      if (c == '\'') {
        if (Peek() == '\'') {  // a doubled quote stands for one
          ++pos_;
          result += '\'';
          continue;
        }
        return result;
      }
      result += c;
    }
  }

  std::int64_t ReadInteger() {
    const std::size_t start = pos_;
    if (Peek() == '-') {
      ++pos_;
    }
    while (std::isdigit(static_cast<unsigned char>(Peek()))) {
      ++pos_;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + pos_, value);
    // A lone '-' and a number beyond 64 bits both end up here: from_chars reports them as errors.
    if (error != std::errc() || end != text_.data() + pos_) {
      Fail("'" + std::string(text_.substr(start, pos_ - start)) + "' is not a number");
    }
    return value;
  }

  std::string ReadIdentifier(const std::string& what) {
    SkipSpace();
    const std::size_t start = pos_;
    while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_')) {
      ++pos_;
    }
    // The first test also guards the second: at the end of the text pos_ equals start, and
    // text_[start] is not read.
    if (pos_ == start || std::isdigit(static_cast<unsigned char>(text_[start]))) {
      Fail("expected " + what);
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  void ExpectWord(const std::string& word) {
    // Compares the whole identifier, so "objects" does not pass for "object".
    if (ReadIdentifier("'" + word + "'") != word) {
      Fail("expected '" + word + "'");
    }
  }

  void Expect(char c) {
    SkipSpace();
    if (Peek() != c) {
      Fail(std::string("expected '") + c + "'");
    }
    ++pos_;
  }

  void SkipSpace() {
    while (!AtEnd()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
      } else if (c == '#') {  // a comment runs to the end of its line
        while (!AtEnd() && text_[pos_] != '\n') {
          ++pos_;
        }
        // Leaves the line break unread, so the next round counts it.
        continue;
      } else if (!std::isspace(static_cast<unsigned char>(c))) {
        return;
      }
      ++pos_;
    }
  }

  // The '\0' at the end matches no character the grammar looks for, so callers can compare without
  // checking AtEnd first.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool AtEnd() const { return pos_ >= text_.size(); }

  [[noreturn]] void Fail(const std::string& message) const {
    throw EFormDescriptionError("line " + std::to_string(line_) + ": " + message);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

TDescribedObject ReadFormDescription(std::string_view text) {
  return Reader(text).ReadDescription();
}

}  // namespace vcl
