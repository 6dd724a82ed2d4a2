/*
 * Checks the shape of a page property list. The root must be a dictionary whose "items" is an
 * array of dictionaries, and any breach gives no page, with a problem that starts with the name. A
 * missing or unknown "cell" only adds a warning, and the row is kept with all its keys as read.
 */
#include "platform/preferences/PageDescription.h"

#include "platform/foundation/PropertyList.h"
#include "platform/preferences/PSCellType.h"

namespace lumin::preferences {
namespace {

const std::string* stringAt(const plist::Dictionary& dictionary, const char* key) {
    // Gives null both when the key is missing and when its value is not a string. A non-string
    // "title", "label" or "cell" is therefore treated as absent.
    auto found = dictionary.find(key);
    if (found == dictionary.end() || found->second.kind() != plist::Kind::String) {
        return nullptr;
    }
    return &found->second.asString();
}

// "item 3 (\"Enabled\")": where a row is, and its label when it has one.
std::string rowName(std::size_t index, const plist::Dictionary& item) {
    // The count is one-based, so index 2 reads "item 3".
    std::string name = "item " + std::to_string(index + 1);
    if (const std::string* label = stringAt(item, "label")) {
        name += " (\"" + *label + "\")";
    }
    return name;
}

} // namespace

PageDescriptionRead pageDescriptionFrom(const plist::Value& root, const std::string& name) {
    if (root.kind() != plist::Kind::Dictionary) {
        return {std::nullopt, name + ": not a page description (its root is not a dictionary)"};
    }
    const plist::Dictionary& page = root.asDictionary();
    auto items = page.find("items");
    if (items == page.end()) {
        return {std::nullopt, name + ": not a page description (it has no \"items\")"};
    }
    if (items->second.kind() != plist::Kind::Array) {
        return {std::nullopt, name + ": \"items\" is not an array"};
    }
    PageDescription description;
    // A title that is not text is ignored, and the title stays empty.
    if (const std::string* title = stringAt(page, "title")) {
        description.title = *title;
    }
    const plist::Array& rows = items->second.asArray();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // One non-dictionary row rejects the whole page, even when earlier rows were fine. For
        // example, a string as the third entry gives "item 3 of \"items\" is not a dictionary".
        if (rows[index].kind() != plist::Kind::Dictionary) {
            return {std::nullopt, name + ": item " + std::to_string(index + 1) +
                                      " of \"items\" is not a dictionary"};
        }
        const plist::Dictionary& item = rows[index].asDictionary();
        const std::string* cell = stringAt(item, "cell");
        if (!cell) {
            description.warnings.push_back(name + ": " + rowName(index, item) +
                                           " names no \"cell\"; shown as a plain row");
        } else if (!cellTypeNamed(*cell)) {
            description.warnings.push_back(name + ": " + rowName(index, item) +
                                           " has the unknown cell \"" + *cell +
                                           "\"; shown as a plain row");
        }
        // Every row that is a dictionary is kept, warned about or not.
        description.items.push_back(item);
    }
    // On success the problem is empty.
    return {std::move(description), {}};
}

PageDescriptionRead readPageDescription(const std::filesystem::path& file) {
    lumin::Result<plist::Value> read = plist::readFile(file);
    if (!read) {
        // The reader's own error message is passed on unchanged.
        return {std::nullopt, read.error().message};
    }
    return pageDescriptionFrom(read.value(), file.string());
}

} // namespace lumin::preferences
