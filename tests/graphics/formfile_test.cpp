// Colours, fonts and bitmaps as form files hold them.
#include "Component.h"
#include "Dib.h"
#include "Filer.h"
#include "Graphics.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A component with the kinds of graphics property that forms store.
class TGraphicsHolder : public TComponent {
  // The getters hand out the font and bitmap the holder owns, so those pointers are good only
  // while the holder lives and callers must not delete them.
  KV_CLASS(TGraphicsHolder, TComponent)
public:
  explicit TGraphicsHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TColor GetOther() const { return FOther; }
  void SetOther(TColor Value) { FOther = Value; }
  TFont* GetFont() const { return FFont.get(); }
  // Copies the settings into the holder's own font. The argument stays the caller's, and a pointer
  // got earlier from GetFont stays good.
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }

private:
  // Must stay equal to the default published for Color in StaticClass: a value left out of the
  // text comes back only because a new holder already starts with it.
  TColor FColor = clBtnFace;
  TColor FOther = clWindowText;
  std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
  std::unique_ptr<TBitmap> FGlyph = std::make_unique<TBitmap>();
};

const TClassInfo& TGraphicsHolder::StaticClass() {
  // Built on the first call and kept, so SetUp and TearDown register and unregister the same
  // object.
  static const TClassInfo Info =
      TClassBuilder<TGraphicsHolder>("TGraphicsHolder")
          .Publish("Color", &TGraphicsHolder::GetColor, &TGraphicsHolder::SetColor, clBtnFace)
          .Publish("Other", &TGraphicsHolder::GetOther, &TGraphicsHolder::SetOther)
          .Publish("Font", &TGraphicsHolder::GetFont, &TGraphicsHolder::SetFont)
          .Publish("Glyph", &TGraphicsHolder::GetGlyph, &TGraphicsHolder::SetGlyph)
          .Build();
  return Info;
}

std::vector<std::uint8_t> HolderGlyph() {
  TDibImage image;
  image.Width = 4;
  image.Height = 2;
  // Two rows of four pixels in three distinct colours, which fit the 16 entries a 4-bit image can
  // have.
  image.Pixels = {0xFFFFFF, 0x800000, 0x800000, 0xFFFFFF, 0xFFFFFF, 0x000080, 0x000080, 0xFFFFFF};
  return WriteDib(image, 4, true);
}

class GraphicsFormFile : public ::testing::Test {
protected:
  void SetUp() override { RegisterClass(TGraphicsHolder::StaticClass()); }
  void TearDown() override { UnRegisterClass(TGraphicsHolder::StaticClass()); }
};

TEST_F(GraphicsFormFile, WritesIdentifiersFontAndGlyphData) {
  TGraphicsHolder holder(nullptr);
  holder.SetName("Holder1");
  holder.SetColor(clWindowFrame);
  holder.SetOther(TColor(0xFF8000));
  holder.GetGlyph()->LoadFromBytes(HolderGlyph());
  const std::string text = WriteComponentToText(&holder);
  EXPECT_NE(text.find("Color = clWindowFrame"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Color = clWindowText"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Height = -11"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Name = 'MS Sans Serif'"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Style = []"), std::string::npos) << text;
  EXPECT_NE(text.find("Glyph.Data = {"), std::string::npos) << text;

  // Starts from the defaults, clBtnFace and clWindowText with an empty glyph, so the values
  // checked below can only have come from the text.
  TGraphicsHolder back(nullptr);
  ReadComponentFromText(text, "holder.dfm", &back, nullptr);
  EXPECT_EQ(back.GetColor(), clWindowFrame);
  EXPECT_EQ(back.GetOther(), TColor(0xFF8000));
  EXPECT_EQ(back.GetGlyph()->GetBitCount(), 4);
  EXPECT_EQ(back.GetGlyph()->SaveToBytes(), HolderGlyph());
  // No name is set on this holder here, so the texts match only if reading restored Holder1 as
  // well.
  EXPECT_EQ(WriteComponentToText(&back), text);
}

TEST_F(GraphicsFormFile, DefaultColourAndEmptyGlyphAreLeftOut) {
  TGraphicsHolder holder(nullptr);
  holder.SetName("Holder1");
  const std::string text = WriteComponentToText(&holder);
  // The two leading spaces matter: the font's line holds "Font.Color =", where a dot comes before
  // Color, so a search without them would find that line instead.
  EXPECT_EQ(text.find("  Color ="), std::string::npos) << text;
  EXPECT_EQ(text.find("Glyph.Data"), std::string::npos) << text;
}

TEST_F(GraphicsFormFile, ReadsIdentifiersAndNumbers) {
  const std::string text = "object Holder1: TGraphicsHolder\n"
                           "  Color = $00FF8000\n"
                           "  Other = clInfoBk\n"
                           "  Font.Color = clRed\n"
                           "  Font.Height = -16\n"
                           "  Font.Name = 'Courier New'\n"
                           "  Font.Style = [fsBold, fsItalic]\n"
                           "end\n";
  TGraphicsHolder holder(nullptr);
  ReadComponentFromText(text, "holder.dfm", &holder, nullptr);
  EXPECT_EQ(holder.GetColor(), TColor(0xFF8000));
  EXPECT_EQ(holder.GetOther(), clInfoBk);
  EXPECT_EQ(holder.GetFont()->GetColor(), clRed);
  // Negative heights measure the characters without internal leading; at 96 pixels an inch, 16 *
  // 72 / 96 gives 12 points.
  EXPECT_EQ(holder.GetFont()->GetSize(), 12);
  EXPECT_EQ(holder.GetFont()->GetName(), "Courier New");
  // The outer parentheses keep the macro from taking the comma between the braces as an argument
  // separator.
  EXPECT_EQ(holder.GetFont()->GetStyle(), (TFontStyles{fsBold, fsItalic}));
}

TEST_F(GraphicsFormFile, InvalidGlyphDataFailsTheRead) {
  const std::string text = "object Holder1: TGraphicsHolder\n"
                           "  Glyph.Data = {\n"
                           "    04000000424D0000}\n"
                           "end\n";
  TGraphicsHolder holder(nullptr);
  // The 16 hex digits make eight whole bytes, so the text is well formed and it is the glyph's
  // content that makes the read fail.
  EXPECT_THROW(ReadComponentFromText(text, "holder.dfm", &holder, nullptr), EReadError);
}

} // namespace
