// FormText.h - the text of form files: its parse tree, the parser and the
// canonical printer.
//
//   object Form1: TForm1
//     Caption = 'It''s a form'#13#10 +
//       'second line'
//     Font.Color = clBlack
//     Anchors = [akLeft, akTop]
//     Lines.Strings = (
//       'first'
//       'second')
//     Glyph.Data = {
//       0A0B0C}
//     object Button1: TButton
//       OnClick = Button1Click
//     end
//   end
//
// The parser checks syntax only; what the names mean is FormCheck's business.
// The text is UTF-8; places are 1-based lines and columns counted in code points.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TFormPos {
  int Line = 0, Column = 0;
};

enum class TFormValueKind { Integer, Float, String, Ident, Set, List, Binary };

struct TFormValue {
  TFormValueKind Kind = TFormValueKind::Integer;
  TFormPos Pos;
  std::int64_t Int = 0;
  double Float = 0;
  std::string Str;                 // String: the text; Ident: the identifier
  std::vector<std::string> Names;  // Set: its elements
  std::vector<TFormValue> Items;   // List: its items (integers, floats, strings, identifiers)
  std::vector<std::uint8_t> Bytes; // Binary
};

struct TFormProperty {
  std::string Path; // dotted: Font.Color
  TFormPos Pos;
  TFormValue Value;
};

struct TFormObject {
  std::string Name, ClassName;
  TFormPos Pos, ClassPos;
  std::vector<TFormProperty> Props;
  std::vector<TFormObject> Children;
};

// Parses one root object; EParserError with the place of the first fault.
TFormObject ParseFormText(std::string_view Text, std::string_view FileName);

// The canonical text of a tree: two-space indentation, one property a line,
// strings quoted with control characters as #nn, floats in their shortest
// form that reads back, binary data as lines of hexadecimal digits.
std::string PrintFormText(const TFormObject& Root);
// One value as the printer writes it after "Name = ".
std::string PrintFormValue(const TFormValue& Value);
