// The common dialogs of comdlg32.
#include "../../FileChooser.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <climits>
#include <sstream>

namespace {

// The dialog takes paths of up to 32767 characters.
constexpr std::size_t kPathCapacity = 32768;

// Converts in two passes: the first call only measures, the second fills a string of exactly that
// length. Failure gives an empty string, as empty input does.
std::wstring utf16FromUtf8(const std::string& text)
{
    // The API takes its length as an int and fails on zero. Passing the length, not -1, keeps a
    // terminator out of the result.
    if (text.empty() || text.size() > INT_MAX)
        return {};
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string utf8FromUtf16(const std::wstring& text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                     nullptr);
    if (length <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                        nullptr);
    return narrow;
}

std::vector<std::string> patternsOf(const FileTypeFilter& filter)
{
    std::vector<std::string> patterns;
    std::istringstream words(filter.patterns);
    for (std::string pattern; words >> pattern;)
        patterns.push_back(pattern);
    return patterns;
}

// "Name\0*.a;*.b\0...\0\0": the dialog separates patterns with semicolons.
std::wstring filterList(const std::vector<FileTypeFilter>& filters)
{
    // A filter "Banks" with patterns "*.a *.b" becomes "Banks\0*.a;*.b\0", and one more null ends
    // the list. The nulls are added as characters, since a string literal would be cut at the
    // first one.
    std::wstring list;
    for (const FileTypeFilter& filter : filters) {
        std::string patterns;
        for (const std::string& pattern : patternsOf(filter))
            patterns += (patterns.empty() ? "" : ";") + pattern;
        list += utf16FromUtf8(filter.name) + L'\0' + utf16FromUtf8(patterns) + L'\0';
    }
    return list + L'\0';
}

// A name typed without extension gets the first filter's, "*.fxp" giving "fxp".
std::wstring defaultExtension(const std::vector<FileTypeFilter>& filters)
{
    if (filters.empty())
        return {};
    std::vector<std::string> patterns = patternsOf(filters.front());
    // Only a plain "*.ext" first pattern counts. The search for wildcards starts at 2, past the
    // "*." itself, so "*.*" and "*.fx?" give no default extension.
    if (patterns.empty() || patterns.front().rfind("*.", 0) != 0 || patterns.front().find_first_of("*?", 2) != std::string::npos)
        return {};
    return utf16FromUtf8(patterns.front().substr(2));
}

// The dialog structure only points into these strings, so they must all outlive the call that
// shows the dialog.
FileChooserResult choose(const FileChooserRequest& request, bool save)
{
    std::wstring title = utf16FromUtf8(request.title);
    std::wstring filters = filterList(request.filters);
    std::wstring extension = defaultExtension(request.filters);
    std::wstring suggested = utf16FromUtf8(request.suggestedName);
    std::wstring file(kPathCapacity, L'\0');
    // The buffer carries the suggestion in and the chosen path out. At most 32767 characters are
    // copied, so a null always remains at the end; an empty suggestion leaves the name field
    // blank.
    suggested.copy(file.data(), std::min(suggested.size(), kPathCapacity - 1));

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = static_cast<HWND>(request.ownerWindow);
    dialog.lpstrFilter = request.filters.empty() ? nullptr : filters.c_str();
    // Counted from 1: the first filter, the one the default extension comes from.
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // The host's working directory stays where the host put it.
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST
                   | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    // c_str() makes the path end at its first null, leaving out the rest of the 32768-character
    // buffer.
    if (save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))
        return {utf8FromUtf16(file.c_str()), {}};
    // Both cancelling and failing return false above; only this code, zero after a cancel, tells
    // them apart.
    if (DWORD error = CommDlgExtendedError())
        return {std::nullopt, "file chooser failed with error " + std::to_string(error)};
    return {}; // cancelled
}

// The callback has run by the time a choose method returns, after a cancel or an error too.
class Win32FileChooser : public FileChooser {
public:
    // The common dialogs and message boxes are modal but run the thread's
    // message loop, so the host's windows go on being served meanwhile.
    void chooseFileToOpen(const FileChooserRequest& request, FileChosen done) override { done(choose(request, false)); }
    void chooseFileToSave(const FileChooserRequest& request, FileChosen done) override { done(choose(request, true)); }
    bool showMessage(const std::string& title, const std::string& text, void* ownerWindow) override
    {
        // Zero means that the box could not be shown. The converted strings are temporaries that
        // last until the whole expression ends, thus as long as the box is open.
        return MessageBoxW(static_cast<HWND>(ownerWindow), utf16FromUtf8(text).c_str(), utf16FromUtf8(title).c_str(),
                           MB_OK | MB_ICONWARNING) != 0;
    }
};

} // namespace

std::unique_ptr<FileChooser> createPlatformFileChooser()
{
    return std::make_unique<Win32FileChooser>();
}
