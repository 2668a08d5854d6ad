// FormDesigner.h - the form under design: its components in design state,
// placing them, the selection, moving and sizing, deleting, the clipboard,
// undo and redo, and the form file that it is read from and saved to.
//
// The designer sees every message of the form and its components before they
// do (TDesigner), so a click selects a component and keys move it. Every
// change goes through one of the changes here and is recorded for undo by
// the names of the components it touched: a component deleted and brought
// back by undo is another object under the same name.
#pragma once

#include "Forms.h"
#include "RubberBand.h"
#include "UndoStack.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TComponentImage;
class TGrabHandle;
class TGrabSquare;

class TFormDesigner : public TDesigner {
public:
  // Owner owns what the designer draws on the form (handles, the pictures of
  // non-visual components), which the form file never holds.
  explicit TFormDesigner(TComponent* Owner);
  ~TFormDesigner() override;
  TFormDesigner(const TFormDesigner&) = delete;
  TFormDesigner& operator=(const TFormDesigner&) = delete;

  TForm* Form() const { return FForm; }
  // The form's class as its file names it (TForm1).
  const std::string& FormClassName() const { return FFormClass; }
  const std::string& FileName() const { return FFileName; }
  bool Modified() const { return FModified; }

  // A new empty form, Form1 of class TForm1, at the place given.
  void NewForm(int Left, int Top);
  // Reads a form file; EParserError (FILE:LINE:COL) or EFOpenError when it
  // cannot, and the form open stays.
  void Open(const std::string& FileName, int Left, int Top);
  // Writes the form file whole beside the file and renames it over, so that
  // a failed save leaves the old file; EFCreateError saying why.
  void Save(const std::string& FileName);
  // The form file's text as it is saved.
  std::string FormText() const;

  // ---- Placing ----
  // The class that the next click on the form places (nullptr: none).
  void SetPlacingClass(const TClassInfo* Class) { FPlacing = Class; }
  const TClassInfo* PlacingClass() const { return FPlacing; }
  // Places a component of Class on Parent (the form or a container): Rect in
  // the parent's client coordinates, or its default size centred on Point
  // when Rect is empty. Names it as designers do (Korvane1, Korvane2...).
  TComponent* Place(const TClassInfo& Class, TWinControl* Parent, TRect Rect);
  // The next free name for a class: TDBEdit -> DBEdit1, DBEdit2...
  std::string UniqueName(const std::string& ClassName) const;

  // ---- Selection ----
  const std::vector<TComponent*>& Selection() const { return FSelection; }
  void Select(TComponent* Component, bool Add = false);
  void SelectAll(const std::vector<TComponent*>& Components);
  // The next (or previous) of the form's components after the selection.
  void SelectNext(bool Backward);
  // The components of the form in their order, non-visual ones included.
  std::vector<TComponent*> Components() const;
  // The bounds of a component on its parent (non-visual ones: their picture's).
  TRect ComponentBounds(TComponent* Component) const;

  // ---- Changes (each one step of undo) ----
  void MoveSelection(int DX, int DY);
  void SizeSelection(int DW, int DH);
  // Bounds of components by name, old and new, as one step.
  struct TBoundsChange {
    std::string Name;
    TRect Old, New;
  };
  void SetBoundsOf(const std::vector<TBoundsChange>& Changes);
  enum TAlignKind { akLefts, akTops, akWidths, akHeights };
  void AlignSelection(TAlignKind Kind);
  void DeleteSelection();
  // Sets a property of every selected component by its text; the first
  // refusal raises and nothing of the step stays.
  void SetProperty(const std::string& Path, const std::string& Text);
  // Events hold the name of their handler; "" unbinds.
  void SetEvent(const std::string& Event, const std::string& Handler);
  std::string EventHandler(TComponent* Component, const std::string& Event) const;
  bool Undo() { return FUndo.Undo(); }
  bool Redo() { return FUndo.Redo(); }
  const TUndoStack& UndoStack() const { return FUndo; }

  // ---- Clipboard: the selection as form-file text ----
  std::string CopyText() const;
  void Copy() const;
  void Cut();
  // Pastes form-file text (from the clipboard when none given) into the
  // form, renaming what would clash; the pasted components are selected.
  void Paste();
  void PasteText(const std::string& Text);

  // ---- Grid ----
  bool SnapToGrid() const { return FSnap; }
  void SetSnapToGrid(bool Value);
  static constexpr int GridSize = 8;

  // Removes every component of the classes that Module registered.
  int CountComponentsOf(HMODULE Module) const;
  void RemoveComponentsOf(HMODULE Module);

  // Told after every change of the form or the selection.
  std::function<void()> OnChange;
  // Told when placing ends (the palette lets go of its choice).
  std::function<void()> OnPlaced;
  // Keys pressed on the form go here first (the program's commands); true: taken.
  std::function<bool(Word Key, TShiftState Shift)> OnShortCut;

  bool IsDesignMsg(TControl* Sender, TMessage& Message) override;
  TControl* ComponentControl(TComponent* Component) const override;
  // A dot at every grid point while the grid is on.
  void PaintGrid(HDC DC) override;

private:
  friend class TGrabHandle;
  friend class TGrabSquare;
  void Changed(bool Modifies);
  void CloseForm();
  TForm* MakeForm() const; // a form in design state
  // Makes Form the designed one; Placed: it keeps the place its file gave.
  void AttachForm(TForm* Form, int Left, int Top, bool Placed);
  void AddImage(TComponent* Component);
  // The name hint of its class goes back so that the name is given again.
  void NameFreed(const std::string& Name, const std::string& ClassName);
  TComponent* Find(const std::string& Name) const; // the form or one of its components
  void ApplyBounds(const std::string& Name, const TRect& Rect);
  void RenameEvents(const std::string& From, const std::string& To);
  void PutEvent(const std::string& Component, const std::string& Event, const std::string& Handler);
  void UpdateMarks();
  void ClearMarks();
  void ClearFrames();
  void ClearSquares();
  void PlaceSquares(const TGrabHandle& Frame);
  TComponent* ComponentOf(TControl* Sender) const;
  TWinControl* ContainerAt(TPoint FormPoint) const;
  int Snap(int Value) const;
  void Record(std::string Name, std::function<void()> UndoAction, std::function<void()> RedoAction);
  // Form text of components (nested ones under them) with their parents' names.
  struct TSaved {
    std::string Parent;
    TFormObject Tree;
  };
  std::vector<TSaved> SaveComponents(const std::vector<TComponent*>& Components) const;
  std::vector<TComponent*> Restore(const std::vector<TSaved>& Saved);
  void RemoveByNames(const std::vector<std::string>& Names);
  void MouseDown(TControl* Sender, TMessage& Message);
  void MouseMove(TControl* Sender, TMessage& Message);
  void MouseUp(TControl* Sender, TMessage& Message);
  bool KeyDown(Word Key, TShiftState Shift);
  void BeginResize(int Handle, TPoint Screen);

  TComponent* FOwner;
  TForm* FForm = nullptr;
  std::string FFormClass = "TForm1";
  std::string FFileName;
  bool FModified = false;
  bool FSnap = true;
  const TClassInfo* FPlacing = nullptr;
  std::vector<TComponent*> FSelection;
  std::map<TComponent*, TComponentImage*> FImages;
  std::vector<TGrabHandle*> FHandles;
  std::array<TWinControl*, 8> FSquares{}; // the handles of a component alone
  // Handlers by component name and event.
  std::map<std::string, std::map<std::string, std::string>> FEvents;
  // The number to try first for each name's base (upper case), so that
  // placing stays flat however many components there are.
  mutable std::map<std::string, int> FNameHints;
  TUndoStack FUndo;

  // A drag under way: placing a rectangle, moving, sizing, or a rubber band.
  enum class TDrag { None, Place, Move, Size, Band };
  TDrag FDrag = TDrag::None;
  TPoint FDragStart{}, FDragLast{};
  TWinControl* FDragParent = nullptr;
  int FSizeHandle = 0;
  std::vector<TBoundsChange> FDragBounds;
  TRubberBand FBand; // while placing a rectangle or selecting by a band
};
