#pragma once
// The program's own pictures beside the skin, drawn in the skin's style with the same shape
// language: the login window's illustration and the wait message's animation (a GIF).

#include <string>

// Writes login.png and wait.gif into Folder (made when missing).
void WriteProgramPictures(const std::string& Folder);
