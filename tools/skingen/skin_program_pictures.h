#pragma once
// The program's own pictures beside the skin: the login window's illustration, drawn in
// the skin's style with the same shape language.

#include <string>

// Writes login.png into Folder (made when missing).
void WriteProgramPictures(const std::string& Folder);
