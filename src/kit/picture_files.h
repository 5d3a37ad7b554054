// The picture and font loaders that look in the picture library first and
// fall back to a plain file of the same name.
#pragma once

namespace plat {
struct PcxPicture;
}

// Shows a PCX picture from the library, else from the plain file. 0 shown.
int showpcx(const char* name, int flags);
// Loads a PCX picture into the open virtual buffer the same way. 0 loaded.
int loadpcx(const char* name, int flags);
// A font from the library only: a font handle, 0 when the library does not
// hold it or it is not a font. The buffer argument is not used.
int fontload(const char* name, char* buffer);
// The 128-byte PCX header, from the library when it holds the member, else
// from the plain file: 0, -1 cannot open, -2 not a PCX file.
int pcxhead(const char* name, char* header);
// The 768-byte palette (components 0..63) of the plain file; negative when
// the file cannot be read or holds no palette.
int pcxpal(const char* name, char* palette);
// Decodes a PCX picture into memory, from the library when it holds the
// member, else from the plain file: 0 decoded, 1 cannot open, 2 not a
// supported PCX.
int readpcx(const char* name, plat::PcxPicture& out);
