// The one error type that travels from a failing call to the message box that
// shows it: a number in the manner of the classic runtime codes and a
// description. Shown as "Error # <number> - <description>".
#pragma once

#include <string>

struct KilnError {
    int number = 0;
    std::string description;
    // For an invalid picture (invalidPicture), what is wrong with it, without
    // the file's name: a reader of frames or entries names the part and hands
    // the fault on, as data rather than by taking the description apart.
    std::string fault = {};

    std::string message() const {
        return "Error # " + std::to_string(number) + " - " + description;
    }
};

// Every error number the program raises, in one place. The file system's own
// faults reach these through the errno table of files/errors.cpp.
namespace error_code {
constexpr int InvalidProcedureCall = 5;
constexpr int OutOfMemory = 7;
constexpr int InternalError = 51; // a failure that escaped a command's own handling
constexpr int FileNotFound = 53;
constexpr int DeviceIoError = 57;
constexpr int DiskFull = 61;
constexpr int TooManyFiles = 67;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int BadFileFormat = 321;
constexpr int InvalidPicture = 481;
constexpr int Cancelled = 32755; // a cancelled file dialog: the command ends silently
} // namespace error_code

// Error 481, "Invalid picture: <name>: <fault>", the fault kept as it is.
inline KilnError invalidPicture(const std::string& name, const std::string& fault) {
    return {error_code::InvalidPicture, "Invalid picture: " + name + ": " + fault, fault};
}
