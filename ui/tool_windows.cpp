#include "tool_windows.h"

// Placeholder until the tool windows land: their menu items show nothing.
namespace drovane::ui {
void CreateToolWindows() {}
void ShowToolWindow(ToolWindow) {}
void DestroyToolWindows() {}
} // namespace drovane::ui
