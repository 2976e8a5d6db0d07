/*
 * Definitions are appended to a list that no method here reads back: lookup reports not found with
 * index -1, calls return an empty string, the rest do nothing.
 */
#include "user_functions.h"

// Placeholder until the user-function store lands.
namespace drovane {
void HHàm::Define(const std::string& definition) { definitions_.push_back(definition); }
bool HHàm::FindDefinition(const std::string&, int& index) const {
    index = -1;
    return false;
}
void HHàm::DeleteDefinition(const std::string&) {}
std::string HHàm::CallFunction(const std::string&, const std::string&) { return ""; }
void HHàm::LoadFromFile(const std::string&) {}
void HHàm::SaveToFile(const std::string&) const {}
} // namespace drovane
