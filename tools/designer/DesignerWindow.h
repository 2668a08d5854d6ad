// DesignerWindow.h - the designer's main window: the palette on top, the
// object inspector on the left, the commands (file, edit, packages) and
// their keys; the form under design is a window of its own beside them.
#pragma once

#include "DesignPackages.h"
#include "FormDesigner.h"
#include "Forms.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TPaletteBar;
class TInspector;
class TMenuBar;
class TMenuItem;

class TDesignerWindow : public TForm {
  KV_CLASS(TDesignerWindow, TForm)
public:
  explicit TDesignerWindow(TComponent* AOwner);
  ~TDesignerWindow() override;

  // Loads a package for design; a refusal is shown in a message box and
  // false returned.
  bool AddPackage(const std::string& Name);
  // Unloads a package, asking first when the form holds its components
  // (they go with it); false when refused.
  bool RemovePackage(const std::string& Name);
  TDesignPackages& Packages() { return FPackages; }

  TFormDesigner& Designer() { return *FDesigner; }

  // The commands, as the menu and the keys give them.
  void NewForm();
  void OpenForm(const std::string& FileName);
  void OpenFormAsked();
  bool SaveForm();
  bool SaveFormAs();
  void ShowPackages();
  // Asks what to do with unsaved changes; false: the user cancelled.
  bool QuerySave();
  // The keys of the commands; true when Key was one.
  bool ShortCut(Word Key, TShiftState Shift);

protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
  // The palette and the inspector follow the window's size.
  void Resize() override;
  void PaletteKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

private:
  void Refresh();
  void Layout();
  void WriteDesignerState(TStateWriter& Writer) const;
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  bool EditLines(const std::string& Title, std::string& Lines);
  // A file name asked in a small dialog; false when cancelled.
  bool AskFileName(const std::string& Title, std::string& FileName);
  void BuildMenu();
  void MenuCommand(TObject* Sender);

  TDesignPackages FPackages;
  std::unique_ptr<TFormDesigner> FDesigner;
  TMenuBar* FMenu = nullptr;
  TMenuItem* FGridItem = nullptr;
  std::map<TObject*, std::function<void()>> FCommands; // of the menu's items
  TPaletteBar* FPalette = nullptr;
  TInspector* FInspector = nullptr;
};
