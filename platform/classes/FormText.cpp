/*
 * Turns the text of a form file into a tree of TFormObject, and prints such a tree as text again.
 * The parser holds one token of lookahead, pulls the next from the lexer when it has used that
 * one, and descends recursively through objects, properties and values without looking up any
 * class. Tokens carry the line and column where they start, and the parser copies these into the
 * tree for later messages. A fault raises EParserError, so a caller gets a whole tree or none.
 * Printing walks the tree in the same shape, passing down only the output and the indent.
 */
#include "FormText.h"

#include "SysUtils.h"
#include "Utf8.h"

#include <charconv>
#include <limits>

namespace {

enum class TTokenKind { Ident, Integer, Float, String, Binary, Symbol, End };

// Kind tells which field holds the value; the others keep their defaults. A minus sign is never
// part of a number but a Symbol of its own.
struct TToken {
  TTokenKind Kind = TTokenKind::End;
  TFormPos Pos;
  char Symbol = 0;
  std::string Text;            // Ident: the name; String: the decoded text
  std::uint64_t Magnitude = 0; // Integer: the value without its sign
  double Float = 0;
  std::vector<std::uint8_t> Bytes;
};

// Objects nest no deeper than this, so that hostile input cannot exhaust the stack.
constexpr int MaxDepth = 200;

// Plain ASCII ranges, independent of the locale. A byte of a non-ASCII letter is therefore an
// invalid character outside strings.
bool IsIdentStart(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_';
}
bool IsIdentChar(char C) {
  return IsIdentStart(C) || (C >= '0' && C <= '9');
}
bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}
int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// The length of the well-formed UTF-8 sequence at the start of S, or 0.
std::size_t Utf8SequenceLength(std::string_view S) {
  // S must not be empty; the lexer calls this only with text left.
  const auto b0 = static_cast<unsigned char>(S[0]);
  if (b0 < 0x80) return 1;
  std::size_t n;
  std::uint32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF)
    n = 2, cp = b0 & 0x1F;
  else if (b0 >= 0xE0 && b0 <= 0xEF)
    n = 3, cp = b0 & 0x0F;
  else if (b0 >= 0xF0 && b0 <= 0xF4)
    n = 4, cp = b0 & 0x07;
  else
    return 0;
  if (S.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(S[i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The smallest code point that needs n bytes, indexed by n. The bytes E0 80 AF decode to 0x2F,
  // below the 0x800 of three bytes, and are refused as an overlong form. Surrogates are refused
  // too.
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// The text is viewed and not copied, so it must outlive the lexer.
class TLexer {
public:
  // A byte-order mark before the text is not part of it.
  TLexer(std::string_view Text, std::string_view FileName)
      : FText(SkipByteOrderMark(Text)), FFileName(FileName) {}

  [[noreturn]] void Fail(const std::string& Reason, TFormPos Pos) const {
    throw EParserError(Reason, FFileName, Pos.Line, Pos.Column);
  }

  // The first character decides the kind of token. Blanks are skipped before the place is noted,
  // so messages point at the token itself. At the end of the text each call gives an End token.
  TToken Next() {
    SkipBlanks();
    TToken t;
    t.Pos = Place();
    if (AtEnd()) return t;
    const char c = Peek();
    if (IsIdentStart(c)) {
      t.Kind = TTokenKind::Ident;
      while (!AtEnd() && IsIdentChar(Peek()))
        t.Text += Take();
    } else if (IsDigit(c) || c == '$') {
      ReadNumber(t);
    } else if (c == '\'' || c == '#') {
      t.Kind = TTokenKind::String;
      ReadString(t);
    } else if (c == '{') {
      t.Kind = TTokenKind::Binary;
      ReadBinary(t);
    } else if (std::string_view(":=.,+-[]()").find(c) != std::string_view::npos) {
      t.Kind = TTokenKind::Symbol;
      t.Symbol = Take();
    } else {
      Fail("Invalid character", t.Pos);
    }
    return t;
  }

private:
  bool AtEnd() const { return FPos >= FText.size(); }
  char Peek() const { return FText[FPos]; }
  TFormPos Place() const { return {FLine, FColumn}; }

  // Takes one byte, keeping the place; a line break is CR, LF or CR LF.
  char Take() {
    const char c = FText[FPos++];
    // In CR LF the CR changes neither line nor column and the LF counts the line, so the pair
    // counts once. UTF-8 continuation bytes add no column, so a two-byte letter is one column
    // wide.
    if (c == '\n' || (c == '\r' && (AtEnd() || Peek() != '\n'))) {
      ++FLine;
      FColumn = 1;
    } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++FColumn;
    }
    return c;
  }

  // Takes one whole code point, which must be well-formed UTF-8.
  std::string TakeCodePoint() {
    const std::size_t n = Utf8SequenceLength(FText.substr(FPos));
    if (n == 0) Fail("Invalid UTF-8 text", Place());
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
      s += Take();
    return s;
  }

  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n'))
      Take();
  }

  void ReadNumber(TToken& T) {
    T.Kind = TTokenKind::Integer;
    const auto tooLarge = [&] { Fail("Number too large", T.Pos); };
    if (Peek() == '$') {
      Take();
      if (AtEnd() || HexDigit(Peek()) < 0) Fail("Invalid number", T.Pos);
      while (!AtEnd() && HexDigit(Peek()) >= 0) {
        // Tested before the multiplication, which would push the top four bits out. Sixteen digits
        // F still pass; a seventeenth digit fails.
        if (T.Magnitude > (std::numeric_limits<std::uint64_t>::max() >> 4)) tooLarge();
        T.Magnitude = T.Magnitude * 16 + unsigned(HexDigit(Take()));
      }
      return;
    }
    const std::size_t start = FPos;
    while (!AtEnd() && IsDigit(Peek()))
      Take();
    // A point belongs to the number only when a digit follows; otherwise it is left as a symbol.
    if (FPos + 1 < FText.size() && Peek() == '.' && IsDigit(FText[FPos + 1])) {
      T.Kind = TTokenKind::Float;
      Take();
      while (!AtEnd() && IsDigit(Peek()))
        Take();
    }
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
      // Looks ahead without taking anything: in 2e+ no digit follows, so the token is the integer
      // 2, and e starts an identifier. In 2e+5 the sign and the digits are taken.
      std::size_t p = FPos + 1;
      if (p < FText.size() && (FText[p] == '+' || FText[p] == '-')) ++p;
      if (p < FText.size() && IsDigit(FText[p])) {
        T.Kind = TTokenKind::Float;
        while (FPos < p)
          Take();
        while (!AtEnd() && IsDigit(Peek()))
          Take();
      }
    }
    const std::string_view digits = FText.substr(start, FPos - start);
    if (T.Kind == TTokenKind::Float) {
      // from_chars reads no leading '+' in the exponent.
      std::string text(digits);
      // Reading text[e + 1] is in range because an exponent was taken only with a digit after it.
      // 1.5e+3 becomes 1.5e3.
      if (auto e = text.find_first_of("eE"); e != std::string::npos && text[e + 1] == '+')
        text.erase(e + 1, 1);
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), T.Float);
      if (ec != std::errc() || end != text.data() + text.size()) tooLarge();
      return;
    }
    // Any 64-bit magnitude passes here. The signed limit waits for ParseValue, which knows the
    // sign.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), T.Magnitude);
    if (ec != std::errc()) tooLarge();
  }

  // Quoted runs and #nn character codes, with nothing between them.
  void ReadString(TToken& T) {
    // The parts run together into one token: 'It''s'#13#10'x' gives It's, a line break and x. The
    // first character that is neither a quote nor # ends the token.
    while (!AtEnd()) {
      if (Peek() == '\'') {
        const TFormPos open = Place();
        Take();
        for (;;) {
          if (AtEnd() || Peek() == '\r' || Peek() == '\n') Fail("Unterminated string", open);
          // Control characters are written as #nn codes, never raw.
          if (static_cast<unsigned char>(Peek()) < 32) Fail("Control character in string", Place());
          // A lone quote closes the run. Of a doubled one, the first is dropped here and the
          // second is taken below as an ordinary character.
          if (Peek() == '\'') {
            Take();
            if (AtEnd() || Peek() != '\'') break;
          }
          T.Text += TakeCodePoint();
        }
      } else if (Peek() == '#') {
        const TFormPos at = Place();
        Take();
        std::uint32_t code = 0;
        const bool hex = !AtEnd() && Peek() == '$';
        if (hex) Take();
        const int base = hex ? 16 : 10;
        int digits = 0;
        while (!AtEnd() && (hex ? HexDigit(Peek()) >= 0 : IsDigit(Peek()))) {
          code = code * base + unsigned(HexDigit(Take()));
          // Testing after each digit keeps code small enough that the next multiplication cannot
          // overflow 32 bits.
          if (code > 0x10FFFF) Fail("Invalid character code", at);
          ++digits;
        }
        if (digits == 0 || (code >= 0xD800 && code <= 0xDFFF)) Fail("Invalid character code", at);
        T.Text += Utf8::Encode(Char(code));
      } else {
        break;
      }
    }
  }

  void ReadBinary(TToken& T) {
    const TFormPos open = Place();
    Take();
    // The first digit of a pair, or -1 between pairs. Blanks may stand anywhere, even inside a
    // pair: {4 1} is the single byte 0x41.
    int high = -1;
    for (;;) {
      SkipBlanks();
      if (AtEnd()) Fail("Unterminated binary value", open);
      if (Peek() == '}') break;
      const int d = HexDigit(Peek());
      if (d < 0) Fail("Invalid binary value", Place());
      Take();
      if (high < 0)
        high = d;
      else {
        T.Bytes.push_back(std::uint8_t(high * 16 + d));
        high = -1;
      }
    }
    if (high >= 0) Fail("Odd number of hexadecimal digits", Place());
    Take();
  }

  std::string_view FText;
  std::string FFileName;
  std::size_t FPos = 0;
  int FLine = 1, FColumn = 1;
};

// FToken is the first token not yet used. Each parse method starts on the first token of its
// construct and leaves FToken on the one after it.
class TParser {
public:
  TParser(std::string_view Text, std::string_view FileName) : FLexer(Text, FileName) { Advance(); }

  TFormObject ParseRoot() {
    TFormObject root = ParseObject(0);
    if (FToken.Kind != TTokenKind::End) Fail("End of file expected");
    return root;
  }

private:
  void Advance() { FToken = FLexer.Next(); }
  [[noreturn]] void Fail(const std::string& Reason) const { FLexer.Fail(Reason, FToken.Pos); }
  // The lexer reserves no words, and case does not matter. "end" and "object" are keywords only
  // where ParseObject looks for them, so an object may still bear such a name.
  bool IsKeyword(std::string_view Word) const {
    return FToken.Kind == TTokenKind::Ident && SameText(FToken.Text, Word);
  }
  bool IsSymbol(char C) const { return FToken.Kind == TTokenKind::Symbol && FToken.Symbol == C; }
  void Expect(char C) {
    if (!IsSymbol(C)) Fail(std::string("'") + C + "' expected");
    Advance();
  }
  std::string ExpectIdent() {
    if (FToken.Kind != TTokenKind::Ident) Fail("Identifier expected");
    std::string name = FToken.Text;
    Advance();
    return name;
  }

  TFormObject ParseObject(int Depth) {
    if (!IsKeyword("object")) Fail("'object' expected");
    // The root has depth 0, so 200 levels are accepted and the next is refused before it is
    // parsed.
    if (Depth >= MaxDepth) Fail("Objects nested too deeply");
    Advance();
    TFormObject obj;
    obj.Pos = FToken.Pos;
    obj.Name = ExpectIdent();
    Expect(':');
    obj.ClassPos = FToken.Pos;
    obj.ClassName = ExpectIdent();
    // Properties and nested objects may be mixed in the text. Each list keeps its own order, but
    // the order between the two is lost, and PrintObject puts the properties first.
    for (;;) {
      if (FToken.Kind == TTokenKind::End) Fail("'end' expected");
      if (IsKeyword("end")) break;
      if (IsKeyword("object"))
        obj.Children.push_back(ParseObject(Depth + 1));
      else
        obj.Props.push_back(ParseProperty());
    }
    Advance();
    return obj;
  }

  TFormProperty ParseProperty() {
    TFormProperty prop;
    prop.Pos = FToken.Pos;
    prop.Path = ExpectIdent();
    while (IsSymbol('.')) {
      Advance();
      // The path is rebuilt from tokens, so blanks around the points vanish: Font . Size becomes
      // Font.Size.
      prop.Path += '.' + ExpectIdent();
    }
    Expect('=');
    prop.Value = ParseValue(true);
    return prop;
  }

  // Compound is false for the items of a list, which may then be only numbers, strings or
  // identifiers. Lists therefore cannot nest, and this recursion stays one level deep.
  TFormValue ParseValue(bool Compound) {
    TFormValue v;
    v.Pos = FToken.Pos;
    bool negative = false;
    if (IsSymbol('-')) {
      negative = true;
      Advance();
      if (FToken.Kind != TTokenKind::Integer && FToken.Kind != TTokenKind::Float)
        Fail("Number expected");
    }
    switch (FToken.Kind) {
    case TTokenKind::Integer: {
      // The negative side reaches one further: -9223372036854775808 is accepted, the same number
      // without its sign is not. The negation below is done on the unsigned value, where it wraps
      // instead of overflowing.
      const std::uint64_t limit =
          std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
      if (FToken.Magnitude > limit) Fail("Number too large");
      v.Kind = TFormValueKind::Integer;
      v.Int = negative ? std::int64_t(0 - FToken.Magnitude) : std::int64_t(FToken.Magnitude);
      Advance();
      return v;
    }
    case TTokenKind::Float:
      v.Kind = TFormValueKind::Float;
      v.Float = negative ? -FToken.Float : FToken.Float;
      Advance();
      return v;
    case TTokenKind::String:
      v.Kind = TFormValueKind::String;
      v.Str = FToken.Text;
      Advance();
      // A long string may be split with + over several lines. List items have no separator, so 'a'
      // + 'b' is one item and 'a' 'b' are two.
      while (IsSymbol('+')) {
        Advance();
        if (FToken.Kind != TTokenKind::String) Fail("String expected");
        v.Str += FToken.Text;
        Advance();
      }
      return v;
    case TTokenKind::Ident:
      v.Kind = TFormValueKind::Ident;
      v.Str = FToken.Text;
      Advance();
      return v;
    case TTokenKind::Binary:
      if (!Compound) break;
      v.Kind = TFormValueKind::Binary;
      v.Bytes = std::move(FToken.Bytes);
      Advance();
      return v;
    case TTokenKind::Symbol:
      if (!Compound) break;
      if (IsSymbol('[')) {
        v.Kind = TFormValueKind::Set;
        Advance();
        // An empty set is allowed. After a comma a name must follow, so a trailing comma fails.
        if (!IsSymbol(']')) {
          v.Names.push_back(ExpectIdent());
          while (IsSymbol(',')) {
            Advance();
            v.Names.push_back(ExpectIdent());
          }
        }
        Expect(']');
        return v;
      }
      if (IsSymbol('(')) {
        v.Kind = TFormValueKind::List;
        Advance();
        while (!IsSymbol(')')) {
          // Without this test the end of the text would reach ParseValue and be reported as a
          // missing value, not as an unclosed list.
          if (FToken.Kind == TTokenKind::End) Fail("')' expected");
          v.Items.push_back(ParseValue(false));
        }
        Advance();
        return v;
      }
      break;
    case TTokenKind::End:
      break;
    }
    // Every case that breaks out of the switch ends here; Fail does not return.
    Fail("Value expected");
  }

  TLexer FLexer;
  TToken FToken;
};

// ---- Printing ----

void PrintString(std::string& Out, std::string_view S) {
  if (S.empty()) {
    Out += "''";
    return;
  }
  // Whether a quoted run is open. Control characters close it and stand outside as codes: a, line
  // feed, b gives 'a'#10'b'. A digit after a code is inside quotes and so cannot lengthen the
  // code.
  bool quoted = false;
  for (Char c : Utf8::Decode(S)) {
    if (c < 32) {
      if (quoted) Out += '\'';
      quoted = false;
      Out += '#' + std::to_string(unsigned(c));
      continue;
    }
    if (!quoted) Out += '\'';
    quoted = true;
    if (c == '\'') Out += '\'';
    Out += Utf8::Encode(c);
  }
  if (quoted) Out += '\'';
}

void PrintFloat(std::string& Out, double V) {
  char buffer[64];
  // Without a format or precision, to_chars gives the shortest text that reads back as the same
  // double. It may choose an exponent such as 1e+20, which ReadNumber accepts.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, V);
  std::string text(buffer, end);
  // Keep a float a float when it reads back: 2 becomes 2.0.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  Out += text;
}

// Indent is that of the line the value starts on; the lines of a list or of binary data go two
// columns deeper.
void PrintValue(std::string& Out, const TFormValue& V, int Indent) {
  const std::string inner(std::size_t(Indent + 2), ' ');
  switch (V.Kind) {
  case TFormValueKind::Integer:
    Out += std::to_string(V.Int);
    break;
  case TFormValueKind::Float:
    PrintFloat(Out, V.Float);
    break;
  case TFormValueKind::String:
    PrintString(Out, V.Str);
    break;
  case TFormValueKind::Ident:
    Out += V.Str;
    break;
  case TFormValueKind::Set:
    Out += '[';
    for (std::size_t i = 0; i < V.Names.size(); ++i)
      Out += (i ? ", " : "") + V.Names[i];
    Out += ']';
    break;
  case TFormValueKind::List:
    Out += '(';
    for (const TFormValue& item : V.Items) {
      Out += '\n' + inner;
      PrintValue(Out, item, Indent + 2);
    }
    Out += ')';
    break;
  case TFormValueKind::Binary: {
    static const char Hex[] = "0123456789ABCDEF";
    constexpr std::size_t BytesPerLine = 32;
    Out += '{';
    for (std::size_t i = 0; i < V.Bytes.size(); ++i) {
      // Breaks before bytes 0, 32, 64 and so on, so a full line has 64 digits and empty data
      // prints as {}.
      if (i % BytesPerLine == 0) Out += '\n' + inner;
      Out += Hex[V.Bytes[i] >> 4];
      Out += Hex[V.Bytes[i] & 15];
    }
    Out += '}';
    break;
  }
  }
}

void PrintObject(std::string& Out, const TFormObject& Obj, int Indent) {
  const std::string pad(std::size_t(Indent), ' ');
  Out += pad + "object " + Obj.Name + ": " + Obj.ClassName + '\n';
  for (const TFormProperty& p : Obj.Props) {
    Out += pad + "  " + p.Path + " = ";
    PrintValue(Out, p.Value, Indent + 2);
    Out += '\n';
  }
  for (const TFormObject& child : Obj.Children)
    PrintObject(Out, child, Indent + 2);
  Out += pad + "end\n";
}

} // namespace

TFormObject ParseFormText(std::string_view Text, std::string_view FileName) {
  return TParser(Text, FileName).ParseRoot();
}

std::string PrintFormText(const TFormObject& Root) {
  std::string out;
  PrintObject(out, Root, 0);
  return out;
}

std::string PrintFormValue(const TFormValue& Value) {
  std::string out;
  PrintValue(out, Value, 0);
  return out;
}
