/*
 * Implements byte streams. TStream builds exact-size transfers, size, little-endian 32-bit values
 * and copying from three virtual primitives: Read, Write and Seek. TMemoryStream serves these from
 * a byte vector with its own position, and TFileStream passes them to an OS file handle. The
 * primitives only return counts; shortfalls become exceptions in ReadBuffer and WriteBuffer.
 */
#include "framework/uQvStreams.h"

#include <algorithm>
#include <cstring>

// ---- TStream --------------------------------------------------------------------------

int64_t TStream::Size() {
    // Finds the size by seeking to the end, then restores the original position.
    const int64_t Pos = Seek(0, soCurrent);
    const int64_t End = Seek(0, soEnd);
    Seek(Pos, soBeginning);
    return End;
}

// Base streams cannot be resized; the memory and file streams override this.
void TStream::SetSize(int64_t) { throw EStreamError("Stream size cannot be changed"); }

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
    // Count 0 does nothing, and a negative count always raises. A partial transfer also raises:
    // reading 4 bytes with 3 left makes Read return 3, which raises EReadError.
    if (Count < 0 || (Count > 0 && Read(Buffer, Count) != Count)) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
    if (Count < 0 || (Count > 0 && Write(Buffer, Count) != Count)) throw EWriteError("Stream write error");
}

uint32_t TStream::ReadUInt32() {
    uint8_t B[4];
    ReadBuffer(B, 4);
    // Low byte first: bytes 01 02 03 04 give 0x04030201.
    return uint32_t{B[0]} | uint32_t{B[1]} << 8 | uint32_t{B[2]} << 16 | uint32_t{B[3]} << 24;
}

void TStream::WriteUInt32(uint32_t Value) {
    const uint8_t B[4] = {static_cast<uint8_t>(Value), static_cast<uint8_t>(Value >> 8),
                          static_cast<uint8_t>(Value >> 16), static_cast<uint8_t>(Value >> 24)};
    WriteBuffer(B, 4);
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
    // Count 0 rewinds the source and copies all of it; a nonzero Count copies from the source's
    // current position.
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    char Buffer[65536];
    int64_t Left = Count;
    // Copies in 64 KiB chunks with exact-size transfers, so a short source raises EReadError
    // partway through.
    while (Left > 0) {
        const int64_t N = std::min<int64_t>(Left, sizeof Buffer);
        Source.ReadBuffer(Buffer, N);
        WriteBuffer(Buffer, N);
        Left -= N;
    }
    return Count;
}

// ---- TMemoryStream --------------------------------------------------------------------

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
    // Position may sit past the end after a Seek, and reading there returns 0.
    if (Count <= 0 || FPosition >= Size()) return 0;
    const int64_t N = std::min(Count, Size() - FPosition);
    std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(N));
    FPosition += N;
    return N;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
    if (Count <= 0) return 0;
    // Writing past the end grows the vector and zero-fills the gap: with size 10, a seek to 20 and
    // a 4-byte write give size 24, with bytes 10–19 zero.
    if (FPosition + Count > Size()) FData.resize(static_cast<size_t>(FPosition + Count));
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition += Count;
    return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    const int64_t Base = Origin == soBeginning ? 0 : (Origin == soCurrent ? FPosition : Size());
    // Negative targets are rejected with -1 and leave the position unchanged; positions past the
    // end are allowed.
    if (Base + Offset < 0) return -1;
    FPosition = Base + Offset;
    return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize) {
    // A negative size clamps to zero, and a position past the new end is pulled back to it.
    FData.resize(static_cast<size_t>(std::max<int64_t>(NewSize, 0)));
    FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear() {
    FData.clear();
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName) {
    // Reads into a local vector, so a failed read leaves data and position untouched.
    std::vector<uint8_t> Bytes;
    if (const TQvFileResult R = ReadFileBytes(FileName, Bytes); !R)
        throw EFOpenError(u"Cannot open file \"" + FileName + u"\". " + R.Reason());
    FData = std::move(Bytes);
    FPosition = 0;
}

void TMemoryStream::SaveToFile(const String& FileName) {
    if (const TQvFileResult R = WriteFileAtomic(FileName, Bytes(), 0666); !R)
        throw EFCreateError(u"Cannot create file \"" + FileName + u"\". " + R.Reason());
}

void TMemoryStream::LoadFromStream(TStream& Source) {
    // Rewinds the source and reads all of it into a temporary, so a read error leaves the current
    // data intact.
    Source.SetPosition(0);
    const int64_t N = Source.Size();
    std::vector<uint8_t> Data(static_cast<size_t>(N));
    Source.ReadBuffer(Data.data(), N);
    FData = std::move(Data);
    FPosition = 0;
}

// Writes the whole content regardless of this stream's position, which stays unchanged.
void TMemoryStream::SaveToStream(TStream& Dest) { Dest.WriteBuffer(FData.data(), Size()); }

// ---- TFileStream ----------------------------------------------------------------------

TFileStream::TFileStream(const String& FileName, int Mode) : FFileName(FileName) {
    // A negative handle means failure; the message carries the OS error text.
    if (Mode == fmCreate) {
        FHandle = FileCreate(FileName);
        if (FHandle < 0)
            throw EFCreateError(u"Cannot create file \"" + FileName + u"\". " + LastOSErrorText());
    } else {
        FHandle = FileOpen(FileName, Mode);
        if (FHandle < 0) throw EFOpenError(u"Cannot open file \"" + FileName + u"\". " + LastOSErrorText());
    }
}

TFileStream::~TFileStream() { FileClose(FHandle); }

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
    const int64_t N = FileRead(FHandle, Buffer, Count);
    // Negative OS results count as 0 bytes, so ReadBuffer and WriteBuffer raise for them.
    return N < 0 ? 0 : N;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
    const int64_t N = FileWrite(FHandle, Buffer, Count);
    return N < 0 ? 0 : N;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    return FileSeek(FHandle, Offset,
                    Origin == soBeginning ? soFromBeginning : (Origin == soCurrent ? soFromCurrent : soFromEnd));
}

void TFileStream::SetSize(int64_t NewSize) {
    if (NewSize < 0 || !FileTruncate(FHandle, NewSize)) throw EStreamError("Stream size cannot be changed");
    // After truncating, a position beyond the new end is moved back to it.
    if (Position() > NewSize) Seek(NewSize, soBeginning);
}
