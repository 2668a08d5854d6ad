// PaletteBar.h - the component palette: the pages as tabs, and the classes of
// the page shown as a row of buttons with their palette pictures. Choosing a
// button arms the class for placing; choosing it again lets go.
//
// Each button's hint is its class's name.
//
// Parts for the driver: each page by its name (Palette.Specials) and each
// class by its name (Palette.TKorvane), shown while its page is.
#pragma once

#include "Controls.h"
#include "Palette.h"

#include <functional>
#include <string>
#include <vector>

class TPaletteBar : public TCustomControl {
  KV_CLASS(TPaletteBar, TCustomControl)
public:
  static constexpr int TabHeight = 20, ButtonSize = 36, BarHeight = TabHeight + ButtonSize + 8;
  explicit TPaletteBar(TComponent* AOwner);

  // Reads the pages again from the palette (after a package came or went).
  void Reload();
  const std::string& Page() const { return FPage; }
  void SetPage(const std::string& Page);
  const TClassInfo* Chosen() const { return FChosen; }
  void SetChosen(const TClassInfo* Class);

  // Told when a class is chosen or let go (nullptr).
  std::function<void(const TClassInfo*)> OnChoose;

  bool HasPart(std::string_view Part) const override;
  bool GetPartRect(std::string_view Part, TRect& Rect) const override;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Dispatch(TMessage& Message) override;
  virtual void CMHintShow(TMessage& Message);

private:
  std::vector<TRect> TabRects() const;
  TRect ButtonRect(int Index) const;
  std::vector<std::string> FPages;
  std::vector<TPaletteEntry> FEntries; // of the page shown
  std::string FPage;
  const TClassInfo* FChosen = nullptr;
};
