/*
 * Checks the component palette by registering three empty component classes and reading back
 * pages, classes and pictures. Registrations outlive the test that makes them, so the two tests
 * use different page names and the first looks for its own pages instead of comparing the whole
 * page list.
 */
#include "Component.h"
#include "Palette.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// TPalettePicture has a picture in the program's resources (test.rc); the
// others have none.
class TPalettePicture : public TComponent {
  KV_CLASS(TPalettePicture, TComponent)
public:
  using TComponent::TComponent;
};
class TPaletteOther : public TComponent {
  KV_CLASS(TPaletteOther, TComponent)
public:
  using TComponent::TComponent;
};
class TPaletteThird : public TComponent {
  KV_CLASS(TPaletteThird, TComponent)
public:
  using TComponent::TComponent;
};

} // namespace

const TClassInfo& TPalettePicture::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TPalettePicture>("TPalettePicture").Build();
  return Info;
}
const TClassInfo& TPaletteOther::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TPaletteOther>("TPaletteOther").Build();
  return Info;
}
const TClassInfo& TPaletteThird::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TPaletteThird>("TPaletteThird").Build();
  return Info;
}

namespace {

std::vector<std::string> Names(const std::vector<TPaletteEntry>& Entries) {
  std::vector<std::string> names;
  for (const TPaletteEntry& e : Entries)
    names.push_back(e.Class->ClassName);
  return names;
}

TEST(Palette, PagesKeepTheirFirstRegistrationAndClassesTheirOrder) {
  RegisterComponents("PalB", {&TPalettePicture::StaticClass()});
  RegisterComponents("PalA", {&TPaletteOther::StaticClass()});
  // The same page as "PalB" in another case. TPaletteThird is appended, while the repeated
  // TPalettePicture keeps its first place, so the page reads picture, third although this call
  // lists them the other way round.
  RegisterComponents("palb", {&TPaletteThird::StaticClass(), &TPalettePicture::StaticClass()});
  RegisterComponents("PalEmpty", {});

  const std::vector<std::string> pages = PalettePages();
  const auto b = std::find(pages.begin(), pages.end(), "PalB");
  const auto a = std::find(pages.begin(), pages.end(), "PalA");
  // Both pages must be found before their positions are compared: a missing PalA would give end(),
  // which also lies after b.
  ASSERT_NE(b, pages.end());
  ASSERT_NE(a, pages.end());
  EXPECT_LT(b, a);
  EXPECT_EQ(std::count(pages.begin(), pages.end(), "PalEmpty"), 0) << "a page with no class";
  EXPECT_EQ(Names(PaletteClasses("PALB")),
            (std::vector<std::string>{"TPalettePicture", "TPaletteThird"}))
      << "a class already on the palette stays where it is";
  EXPECT_EQ(Names(PaletteClasses("PalA")), (std::vector<std::string>{"TPaletteOther"}));
  EXPECT_TRUE(PaletteClasses("NoSuchPage").empty());
  EXPECT_EQ(GetClass("TPaletteThird"), &TPaletteThird::StaticClass()) << "registered for reading";
}

TEST(Palette, APictureIsTheUpperCaseBitmapOfTheRegisteringModule) {
  RegisterComponents("PalPictures",
                     {&TPalettePicture::StaticClass(), &TPaletteOther::StaticClass()});
  const std::vector<TPaletteEntry> entries = PaletteClasses("PalPictures");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Module, HInstance());
  // The picture is found under the class name in upper case, so a resource script has to name it
  // to match. A class without such a resource yields null, not an exception.
  const TResource* picture = PalettePicture(entries[0]);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Name, "TPALETTEPICTURE");
  EXPECT_EQ(picture->Module, HInstance());
  EXPECT_EQ(PalettePicture(entries[1]), nullptr);
}

} // namespace
