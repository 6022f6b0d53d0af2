// The message texts of files and folders in general: reading, the data
// folder, the program's name. Texts holding %s are printf formats.
#pragma once

namespace msg {

// Product name: the main window's title and the out-of-memory caption.
constexpr char PRODUCT[] = "Orvantis";
constexpr char OUT_OF_MEMORY[] = "Out Of Memory!";
// A read that failed: the file and the reason.
constexpr char READ_PROBLEM[] = "Problems reading file. %s: %s";
// Reasons a file is refused, ending a message after the file's name.
constexpr char NOT_TEXT[] = "it holds a NUL byte, so it is not a text file";
constexpr char IS_FOLDER[] = "it is a folder, not a regular file";
constexpr char IS_FIFO[] = "it is a FIFO (named pipe), not a regular file";
constexpr char IS_DEVICE[] = "it is a device, not a regular file";
constexpr char IS_SOCKET[] = "it is a socket, not a regular file";
constexpr char IS_NOT_REGULAR[] = "it is not a regular file";
// Saves in a sticky folder anyone may write (/tmp), as the kernel guards them.
constexpr char LINK_IN_SHARED_FOLDER[] =
    "it is a symbolic link another user made in a shared folder, so it is not followed";
constexpr char FILE_IN_SHARED_FOLDER[] =
    "it is another user's file in a shared folder, so it is not written";
constexpr char LINK_NOT_FOLLOWED[] = "it is a symbolic link, which is not followed here";
// Start-up: neither the working directory nor the program's folder could be read.
constexpr char NO_WORKING_DIRECTORY[] = "Cannot read the working directory: %s";
// The user's data folder (the folder and the reason).
constexpr char NO_DATA_FOLDER[] =
    "Cannot find your data folder: neither XDG_DATA_HOME nor HOME is set";
constexpr char CANNOT_MAKE_DATA_FOLDER[] = "Cannot make your data folder %s: %s";
// The user's settings file.
constexpr char NO_CONFIG_FOLDER[] =
    "Cannot find your settings folder: neither XDG_CONFIG_HOME nor HOME is set";

} // namespace msg
