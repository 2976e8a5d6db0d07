#include "functions.h"

#include "state.h"

// Placeholder until the built-in function table lands: every name goes to the user functions.
namespace drovane {
std::string ApplyFunction(const std::string& name, const std::string& argument, bool) {
    return UserFunctions().CallFunction(name, argument);
}
void SetAngleUnit(int) {}
} // namespace drovane
