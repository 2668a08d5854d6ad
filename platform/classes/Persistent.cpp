/*
 * Builds the class information of the two root classes on first use and carries assignment, which
 * Assign passes on to the source's AssignTo.
 */
#include "Persistent.h"

#include "SysUtils.h"

const TClassInfo& TObject::StaticClass() {
  static const TClassInfo Info = [] {
    TClassInfo c;
    c.ClassName = "TObject";
    return c;
  }();
  return Info;
}

const TClassInfo& TPersistent::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TPersistent>("TPersistent").Build();
  return Info;
}

void TPersistent::Assign(TPersistent* Source) {
  // Null is refused here because the next line calls through Source.
  if (!Source) throw EConvertError(Format("Cannot assign a %s to a %s", {"nil", ClassName()}));
  Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) {
  throw EConvertError(Format("Cannot assign a %s to a %s", {ClassName(), Dest->ClassName()}));
}
