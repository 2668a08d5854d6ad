// Handles shared by tools of the same settings, kept while held, dropped
// oldest first once too many wait unheld.
#include "Graphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Whether Handle still names an object: a deleted one cannot be selected.
bool Alive(HGDIOBJ Handle) {
  const HDC dc = CreateCompatibleDC(0);
  const bool alive = SelectObject(dc, Handle) != 0;
  DeleteDC(dc);
  return alive;
}

TEST(ResourceCache, ToolsOfTheSameSettingsShareAHandle) {
  TPen a, b;
  a.SetColor(clRed);
  b.SetColor(clRed);
  EXPECT_EQ(a.GetHandle(), b.GetHandle());
  b.SetWidth(2);
  EXPECT_NE(a.GetHandle(), b.GetHandle());

  TFont f, g;
  g.SetColor(clRed); // the text colour belongs to the context, not the font
  EXPECT_EQ(f.GetHandle(), g.GetHandle());
  g.SetStyle({fsBold});
  EXPECT_NE(f.GetHandle(), g.GetHandle());

  TBrush clear, other;
  clear.SetStyle(bsClear);
  other.SetColor(clLime);
  other.SetStyle(bsClear);
  EXPECT_EQ(clear.GetHandle(), other.GetHandle());
  other.SetColor(clLime);
  EXPECT_NE(clear.GetHandle(), other.GetHandle());
}

// A colour set back and forth finds its handle again; a held handle outlives
// any number of others, and the oldest unheld one goes once too many wait.
TEST(ResourceCache, KeepsHeldHandlesAndDropsTheOldestUnheld) {
  TPen held;
  held.SetColor(TColor(0x102030));
  const HPEN heldHandle = held.GetHandle();

  TPen pen;
  pen.SetColor(TColor(0x405060));
  const HPEN first = pen.GetHandle();
  pen.SetColor(TColor(0x405061));
  pen.GetHandle();
  pen.SetColor(TColor(0x405060));
  EXPECT_EQ(pen.GetHandle(), first);

  std::vector<HPEN> made;
  for (int i = 0; i < int(TResourceCache::Kept) + 2; ++i) {
    pen.SetColor(TColor(0x700000 + i));
    made.push_back(pen.GetHandle());
  }
  pen.SetColor(clBlack);
  EXPECT_FALSE(Alive(first));
  EXPECT_TRUE(Alive(made.back()));
  EXPECT_TRUE(Alive(heldHandle));
  EXPECT_EQ(held.GetHandle(), heldHandle);
}

// A brush cleared for a while holds on to the handle of its colour, however
// many others come and go meanwhile, and finds it again when made solid; a
// colour taken while clear is the one it is solid in afterwards.
TEST(ResourceCache, AClearBrushKeepsTheHandleOfItsColour) {
  TBrush brush, clear;
  clear.SetStyle(bsClear);
  brush.SetColor(TColor(0x204060));
  const HBRUSH own = brush.GetHandle();
  brush.SetStyle(bsClear);
  EXPECT_EQ(brush.GetHandle(), clear.GetHandle());
  for (int i = 0; i < int(TResourceCache::Kept) + 2; ++i) {
    TBrush other;
    other.SetColor(TColor(0x500000 + i));
    other.GetHandle();
  }
  brush.SetStyle(bsSolid);
  EXPECT_EQ(brush.GetHandle(), own);
  EXPECT_TRUE(Alive(own));

  TBrush blue;
  blue.SetColor(clBlue);
  blue.SetStyle(bsClear);
  brush.Assign(&blue);
  EXPECT_EQ(brush.GetHandle(), clear.GetHandle());
  brush.SetStyle(bsSolid);
  blue.SetStyle(bsSolid);
  EXPECT_EQ(brush.GetHandle(), blue.GetHandle());
  EXPECT_NE(brush.GetHandle(), own);
}

} // namespace
