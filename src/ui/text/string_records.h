#pragma once
// Record shapes for a string table: the texts of one language by key, and
// the same as a list of key/value pairs (the form a JSON file would carry).
#include <map>
#include <string>
#include <vector>

struct ItemString {
  std::map<std::string, std::string> listValue;  // key -> text
};

struct ItemStringCountry {
  std::string key;
  std::string value;
};

struct ListStringCountry {
  std::vector<ItemStringCountry> list;
};
