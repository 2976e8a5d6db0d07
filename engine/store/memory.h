#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace drovane {

struct Tbiến {
    std::string name;
    std::string value;
};

// The store of variables, in the order names were first stored, with an index of the names.
class TBộ_nhớ {
public:
    explicit TBộ_nhớ(int initialCount = 0);

    int IndexOf(const std::string& name) const;
    bool Get(const std::string& name, std::string& value) const; // value "0" when absent
    void Set(const std::string& name, const std::string& value);
    void SetRecord(const Tbiến& record) { Set(record.name, record.value); }
    void Delete(const std::string& name);
    void Reset();
    void SaveToFile(const std::string& path) const;
    void LoadFromFile(const std::string& path);

    int count() const noexcept { return static_cast<int>(items_.size()); }
    const Tbiến& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
    void Clear() {
        items_.clear();
        index_.clear();
    }

private:
    std::vector<Tbiến> items_;
    std::unordered_map<std::string, std::size_t> index_; // name -> position in items_
};

} // namespace drovane
