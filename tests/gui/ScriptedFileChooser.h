// A file chooser for tests: answers at once from a script in order and
// records what it was asked. A call beyond the script fails the test and
// cancels. Its message box always shows.
#pragma once

#include "FileChooser.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

class ScriptedFileChooser : public FileChooser {
public:
    enum class Purpose { open, save };
    struct Call {
        Purpose purpose;
        FileChooserRequest request;
    };

    void answerPath(std::string path) { answers.push_back({std::move(path), {}}); }
    void answerCancel() { answers.push_back({}); }
    void answerUnavailable(std::string message) { answers.push_back({std::nullopt, std::move(message)}); }

    void chooseFileToOpen(const FileChooserRequest& request, FileChosen done) override
    {
        done(next(Purpose::open, request));
    }
    void chooseFileToSave(const FileChooserRequest& request, FileChosen done) override
    {
        done(next(Purpose::save, request));
    }

    bool showMessage(const std::string& title, const std::string& text, void*) override
    {
        messages.push_back(title + ": " + text);
        return true;
    }

    std::vector<Call> calls;
    std::vector<std::string> messages;

private:
    FileChooserResult next(Purpose purpose, const FileChooserRequest& request)
    {
        calls.push_back({purpose, request});
        if (answers.empty()) {
            ADD_FAILURE() << "file chooser asked beyond its script: " << request.title;
            return {};
        }
        FileChooserResult answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }

    std::deque<FileChooserResult> answers;
};
