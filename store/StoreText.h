#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Brennock::JsonSS {

// The framing of the store's texts. Nothing inside them is escaped: a stored text holding "}|",
// "*{" or "}*" cuts its segment or item short.

// One component's segment: its full type name, ":|", its JSON object, "|".
std::string Segment(std::string_view fullTypeName, std::string_view objectJson);

// One object of a row: "*{", the object's text, "}*".
std::string ArrayItem(std::string_view objectText);

// The JSON object of the first segment whose key (name + ":|{") occurs in `text`, from its "{"
// through the "}" of the first "}|" after it; the empty text when either is missing. A plain
// search: a name that ends another name can match inside the other's segment.
std::string ExtractJsonTo(std::string_view fullTypeName, std::string_view text);

// Whether a text may be one the store wrote: empty, or holding at least one segment's start, a
// full type name followed by ":|{". A file read with another key that happens to pass the
// padding check decrypts to garbage, which this tells apart: the files have no checksum. (With
// the right key but a wrong initialization vector only the first block is garbled, which only
// the search for a given object's segments finds out.)
bool IsStoreText(std::string_view text);

// The items of a row's text in stored order, each as "{" + object text + "}". Text outside the
// items is ignored; a text without items gives none.
std::vector<std::string> SplitArrayText(std::string_view text);

}  // namespace Brennock::JsonSS
