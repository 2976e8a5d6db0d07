#pragma once

#include <string>
#include <vector>

namespace drovane {

// The store of user-defined function definitions, one "Head(params)=body" line each.
class HHàm {
public:
    void Define(const std::string& definition);
    bool FindDefinition(const std::string& key, int& index) const;
    void DeleteDefinition(const std::string& line);
    std::string CallFunction(const std::string& name, const std::string& argument);
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;

    const std::vector<std::string>& definitions() const noexcept { return definitions_; }
    void Clear() { definitions_.clear(); }

private:
    std::vector<std::string> definitions_;
};

} // namespace drovane
