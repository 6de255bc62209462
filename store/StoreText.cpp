/*
 * Joins and splits the store's texts by plain search for short marks, without parsing the JSON
 * between them. Segment and ExtractJsonTo are a pair, as are ArrayItem and SplitArrayText, so a
 * mark must be changed on both sides, and the one that starts a segment's object in IsStoreText
 * too. The functions keep no state.
 */
#include "store/StoreText.h"

namespace Brennock::JsonSS {

namespace {

// Builds the result apart and searches on after each match, so inserted text is not searched
// again. `from` must not be empty, or the search would never move on.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string result;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        result.append(text, start, at - start);
        result += to;
        start = at + from.size();
    }
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

// The characters of a full type name: the namespace path joined with "." and a nested type
// with "+".
bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '+';
}

}  // namespace

bool IsStoreText(std::string_view text) {
    if (text.empty()) {
        return true;
    }
    for (std::size_t at = text.find(":|{"); at != std::string_view::npos;
         at = text.find(":|{", at + 1)) {
        // Only the one character before the mark is looked at: "A.B:|{" passes through its 'B',
        // while a mark at the very start of the text does not count.
        if (at > 0 && IsNameCharacter(text[at - 1])) {
            return true;
        }
    }
    return false;
}

std::string Segment(std::string_view fullTypeName, std::string_view objectJson) {
    std::string segment;
    segment.reserve(fullTypeName.size() + objectJson.size() + 3);
    segment += fullTypeName;
    segment += ":|";
    segment += objectJson;
    segment += '|';
    return segment;
}

std::string ArrayItem(std::string_view objectText) {
    std::string item = "*{";
    item += objectText;
    item += "}*";
    return item;
}

std::string ExtractJsonTo(std::string_view fullTypeName, std::string_view text) {
    const std::string key = std::string(fullTypeName) + ":|{";
    const std::size_t keyAt = text.find(key);
    if (keyAt == std::string_view::npos) {
        return {};
    }
    // For "A.B" in A.B:|{"x":1}| the key is 6 long and found at 0, so open is 5, the brace itself,
    // close is 11, and 7 characters are returned. A nested object's "}" does not end the search
    // unless "|" follows it.
    const std::size_t open = keyAt + key.size() - 1;
    const std::size_t close = text.find("}|", open);
    if (close == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(open, close + 1 - open));
}

std::vector<std::string> SplitArrayText(std::string_view text) {
    std::string remaining(text);
    std::vector<std::string> items;
    while (!remaining.empty()) {
        const std::size_t open = remaining.find("*{");
        if (open == std::string::npos) {
            break;
        }
        const std::size_t close = remaining.find("}*", open + 2);
        if (close == std::string::npos) {
            break;
        }
        // The length takes in the closing mark, so "*{a}*" is cut out whole and becomes "{a}".
        // Each round removes at least four characters, so the loop ends.
        std::string item = remaining.substr(open, close + 2 - open);
        remaining.erase(open, close + 2 - open);
        ReplaceAll(item, "*{", "{");
        ReplaceAll(item, "}*", "}");
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace Brennock::JsonSS
