// TFont, TBrush and TPen: settings, conversions, change notification, handles.
#include "Graphics.h"
#include "NotifyCounter.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises the settings of fonts, brushes and pens and what follows from changing them: a
// converted value, a notification, or a handle that has to be made again. Tests that count
// notifications attach the counter before the setters they measure, so the count covers just those
// calls. Asking a font for its handle creates it, and a later change of height discards it.
TEST(Font, Defaults) {
  TFont font;
  EXPECT_EQ(font.GetName(), "MS Sans Serif");
  EXPECT_EQ(font.GetHeight(), -11);
  EXPECT_EQ(font.GetSize(), 8);
  EXPECT_EQ(font.GetColor(), clWindowText);
  EXPECT_TRUE(font.GetStyle().Empty());
}

// Points at 96 pixels an inch, rounded half away from zero both ways.
TEST(Font, SizeAndHeight) {
  // Height is -(Size * 96 / 72), rounded. Size 8 gives 10.67, so -11, and back again 11 * 72 / 96
  // is 8.25, so 8. Size 1 gives 1.33, so -1, which returns as 0.75 and rounds up to 1.
  struct {
    int Size, Height;
  } cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {14, -19}, {24, -32}, {1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size);
    TFont font;
    font.SetSize(Integer(c.Size));
    EXPECT_EQ(font.GetHeight(), c.Height);
    font.SetHeight(Integer(c.Height));
    EXPECT_EQ(font.GetSize(), c.Size);
  }
  TFont font;
  font.SetHeight(-13); // 9.75 points
  EXPECT_EQ(font.GetSize(), 10);
  font.SetHeight(-14); // 10.5 points
  EXPECT_EQ(font.GetSize(), 11);
}

TEST(Font, OnChangeFiresOnEveryChangeOnly) {
  TFont font;
  TNotifyCounter counter;
  font.SetOnChange(counter.Handler());
  font.SetColor(clRed);
  font.SetHeight(-16);
  font.SetName("Courier New");
  font.SetStyle({fsBold});
  font.SetSize(12); // already -16
  EXPECT_EQ(counter.Count, 4);
  EXPECT_EQ(counter.LastSender, &font);
  // Setting a value the font already has must stay silent, so the count remains at four.
  font.SetColor(clRed);
  font.SetStyle({fsBold});
  EXPECT_EQ(counter.Count, 4);
}

TEST(Font, AssignCopiesAllOnce) {
  TFont source;
  source.SetColor(clBlue);
  source.SetHeight(-20);
  source.SetName("Courier New");
  source.SetStyle({fsItalic, fsUnderline});
  TFont font;
  TNotifyCounter counter;
  font.SetOnChange(counter.Handler());
  font.Assign(&source);
  EXPECT_EQ(font.GetColor(), clBlue);
  EXPECT_EQ(font.GetHeight(), -20);
  EXPECT_EQ(font.GetName(), "Courier New");
  EXPECT_EQ(font.GetStyle(), (TFontStyles{fsItalic, fsUnderline}));
  // Four settings differ, yet the listener hears of them once, after a single Assign. Assigning
  // the same source again changes nothing and adds no call.
  EXPECT_EQ(counter.Count, 1);
  font.Assign(&source);
  EXPECT_EQ(counter.Count, 1);
  TBrush brush;
  // A brush cannot be converted to a font, so the assignment throws instead of copying the colour
  // they have in common.
  EXPECT_THROW(font.Assign(&brush), EConvertError);
}

TEST(Font, HandleIsMadeOnceAndRemadeAfterAChange) {
  TFont font;
  EXPECT_FALSE(font.HandleAllocated());
  const HFONT first = font.GetHandle();
  ASSERT_NE(first, 0u);
  EXPECT_EQ(font.GetHandle(), first);
  font.SetHeight(-24);
  EXPECT_FALSE(font.HandleAllocated());
  const HFONT second = font.GetHandle();
  EXPECT_NE(second, first);

  // A memory context is enough to measure the font; no window is needed.
  const HDC dc = CreateCompatibleDC(0);
  SelectObject(dc, second);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, tm));
  // A negative height asks for 24 pixels of character height without internal leading, while
  // tmHeight includes the leading. The bound of 20 leaves room for whichever font the system
  // picks.
  EXPECT_GT(tm.tmHeight, 20); // the handle carries the height
  // The context goes before the font does, so the handle is no longer selected anywhere when the
  // font lets go of it.
  DeleteDC(dc);
}

TEST(Font, PublishedInFormFileOrder) {
  std::vector<std::string> names;
  for (const auto& p : TFont::StaticClass().Props) {
    names.push_back(p.Name);
    EXPECT_FALSE(p.Default.has_value()) << p.Name; // always written
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Color", "Height", "Name", "Style"}));
  // Pointers are compared, so the property must refer to the one shared type description of
  // TColor, which supplies the identifier conversions.
  EXPECT_EQ(TFont::StaticClass().FindProp("Color")->Type, TypeInfoOf<TColor>());
}

TEST(Brush, ColourMakesAClearBrushSolid) {
  TBrush brush;
  EXPECT_EQ(brush.GetColor(), clWhite);
  EXPECT_EQ(brush.GetStyle(), bsSolid);
  brush.SetStyle(bsClear);
  // Red differs from the initial white, so this is a real change of colour, and it alone turns the
  // style back to solid.
  brush.SetColor(clRed);
  EXPECT_EQ(brush.GetStyle(), bsSolid);
}

TEST(Pen, DefaultsAndChanges) {
  TPen pen;
  TNotifyCounter counter;
  pen.SetOnChange(counter.Handler());
  EXPECT_EQ(pen.GetColor(), clBlack);
  EXPECT_EQ(pen.GetWidth(), 1);
  EXPECT_EQ(pen.GetStyle(), psSolid);
  pen.SetWidth(3);
  pen.SetStyle(psDot);
  pen.SetColor(clRed);
  EXPECT_EQ(counter.Count, 3);
  // The width goes from 3 to 1 here: zero is raised to the minimum, not refused.
  pen.SetWidth(0); // a pen is at least one pixel wide
  EXPECT_EQ(pen.GetWidth(), 1);
}

} // namespace
