/*
 * Keeps the registered resources in one function-local vector that is searched linearly. Find
 * matches name and type with SameText, ignoring ASCII case, and every public call goes through it,
 * so each name and type pair is stored at most once.
 */
#include "platform/rtl/resources.h"

#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <vector>

namespace {

struct TResourceEntry {
  std::string Name;
  std::string Type;
  // Only a view: the bytes are not copied, so they must outlive the entry.
  std::string_view Data;
};

std::vector<TResourceEntry>& ResourceList() {
  static std::vector<TResourceEntry> list;
  return list;
}

std::vector<TResourceEntry>::iterator Find(std::string_view Name, std::string_view Type) {
  auto& list = ResourceList();
  return std::find_if(list.begin(), list.end(), [&](const TResourceEntry& e) {
    return SameText(e.Name, Name) && SameText(e.Type, Type);
  });
}

} // namespace

void RegisterResource(std::string_view Name, std::string_view Type, std::string_view Data) {
  auto it = Find(Name, Type);
  // A second registration replaces only the data; the stored name and type keep their first
  // spelling.
  if (it != ResourceList().end())
    it->Data = Data;
  else
    ResourceList().push_back({std::string(Name), std::string(Type), Data});
}

void UnregisterResource(std::string_view Name, std::string_view Type) {
  auto it = Find(Name, Type);
  if (it != ResourceList().end()) ResourceList().erase(it);
}

bool ResourceExists(std::string_view Name, std::string_view Type) {
  return Find(Name, Type) != ResourceList().end();
}

std::string_view FindResourceData(std::string_view Name, std::string_view Type) {
  auto it = Find(Name, Type);
  if (it == ResourceList().end())
    throw EResNotFound("Resource " + std::string(Name) + " not found");
  return it->Data;
}
