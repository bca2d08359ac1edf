// The resource list: named, typed blobs compiled into the program (text tables, form
// definitions, the program icon, pictures). Units register theirs in their start routines.
#pragma once

#include <string>
#include <string_view>

// Registers Data under Name and Type; the bytes must live as long as the program
// (they are the program's own compiled-in arrays). A second registration replaces the first.
void RegisterResource(std::string_view Name, std::string_view Type, std::string_view Data);
// Removes a registration; nothing happens when there is none.
void UnregisterResource(std::string_view Name, std::string_view Type);
// True when a resource of that name and type is registered.
bool ResourceExists(std::string_view Name, std::string_view Type);
// The bytes of a resource; raises EResNotFound ("Resource 1 not found") when it is missing.
// Names and types match without regard to letter case, as the handheld's resource calls do.
std::string_view FindResourceData(std::string_view Name, std::string_view Type);
