#pragma once
// The writer behind TQvXmlDocument::SaveToStream: the document as UTF-8 text, before it is
// encoded. It works without recursion, so any depth of nesting only costs memory.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class TQvXmlDocument;

// Where the writer's text goes: memory the sink hands out and the writer fills directly.
// Most pieces are a few bytes (a name, a quote, a bracket), so they are copied inline
// rather than by a library call each.
class TXmlSink {
public:
    virtual ~TXmlSink() = default;
    TXmlSink& operator+=(char C) {
        if (FAt == FEnd) MakeRoom(1);
        *FAt++ = C;
        return *this;
    }
    TXmlSink& operator+=(std::string_view Text) {
        if (Text.size() > static_cast<size_t>(FEnd - FAt)) MakeRoom(Text.size());
        Copy(FAt, Text.data(), Text.size());
        FAt += Text.size();
        return *this;
    }
    // Room for Count more bytes without asking again.
    void Reserve(size_t Count) {
        if (Count > static_cast<size_t>(FEnd - FAt)) MakeRoom(Count);
    }

protected:
    // Room for at least Need more bytes: FAt and FEnd set anew, the text written kept.
    virtual void MakeRoom(size_t Need) = 0;
    char* FAt = nullptr;
    char* FEnd = nullptr;

private:
    static void Copy(char* To, const char* From, size_t Count) {
        // Two overlapping fixed-size moves cover any length of a range.
        if (Count > 16) {
            std::memcpy(To, From, Count);
        } else if (Count >= 8) {
            Move<uint64_t>(To, From, Count);
        } else if (Count >= 4) {
            Move<uint32_t>(To, From, Count);
        } else if (Count > 0) {
            To[0] = From[0];
            To[Count / 2] = From[Count / 2];
            To[Count - 1] = From[Count - 1];
        }
    }
    template <class TWord>
    static void Move(char* To, const char* From, size_t Count) {
        TWord Head, Tail;
        std::memcpy(&Head, From, sizeof Head);
        std::memcpy(&Tail, From + Count - sizeof Tail, sizeof Tail);
        std::memcpy(To, &Head, sizeof Head);
        std::memcpy(To + Count - sizeof Tail, &Tail, sizeof Tail);
    }
};

// A sink into a string of its own.
class TXmlStringSink : public TXmlSink {
public:
    // The text written; the sink is empty afterwards.
    std::string Take();

protected:
    void MakeRoom(size_t Need) override;

private:
    std::string FText;
};

// About the size the document's text will take, for a sink to make room ahead.
size_t XmlExpectedSize(const TQvXmlDocument& Doc);
void XmlWriteDocument(const TQvXmlDocument& Doc, TXmlSink& Sink);
std::string XmlWriteDocument(const TQvXmlDocument& Doc);
