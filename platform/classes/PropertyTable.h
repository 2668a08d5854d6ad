// PropertyTable.h - the published properties of a class as a Markdown table,
// read from its class's table alone: the reference pages hold this text, and
// a test compares them with it, so a page cannot drift from the registry.
#pragma once

#include <string>

struct TClassInfo;

// One row a published property, in the order a form file writes them: its
// name, type, declared default, when a form file stores it, and the key of
// the driver's dump that shows it.
std::string PropertyTable(const TClassInfo& Class);
