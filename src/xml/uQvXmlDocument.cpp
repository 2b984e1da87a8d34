#include "xml/uQvXmlDocument.h"

#include <algorithm>
#include <utility>

#include "platform/uQvFiles.h"
#include "xml/uQvXmlCharsets.h"
#include "xml/uQvXmlEncoding.h"
#include "xml/uQvXmlParser.h"
#include "xml/uQvXmlText.h"
#include "xml/uQvXmlWriter.h"

TQvXmlDocument::TQvXmlDocument(TComponent* AOwner) : TDebugComponent(AOwner) { Clear(); }

TQvXmlDocument::~TQvXmlDocument() { DropTree(); }

void TQvXmlDocument::DropTree() {
    if (FChanges == FTreeInNodeMemoryAt) {
        // Every node and child list of the tree lies in the node memory, and no node owns
        // anything else, so the whole of it goes back at once, no node visited.
        for (auto& Node : FRootNodes) static_cast<void>(Node.release());
        TXmlNodeList().swap(FRootNodes);
    } else {
        XmlFreeNodes(FRootNodes);
    }
    // Nodes cannot leave a document's tree alive, so none made from it is left.
    FNodeMemory.Reset();
    FTreeInNodeMemoryAt = UINT64_MAX;
}

void TQvXmlDocument::Reset() {
    DropTree();
    FSymbolTable.Clear();
    NoteChange();
}

void TQvXmlDocument::Clear() {
    Reset();
    FNodeMemory.Release();
    FExternalEncoding = seUTF8;
    FExternalCodePage = 0;
    FExternalBomInfo = TXmlBomInfo();
    if (FHasDeclaration) {
        auto Declaration = std::make_unique<TXmlDeclaration>(this);
        Declaration->AttributeAdd(u"version", u"1.0");
        Declaration->AttributeAdd(u"encoding", u"utf-8");
        RootNodeAdd(std::move(Declaration));
    }
    if (FHasDocType) {
        auto DocType = std::make_unique<TXmlDocType>(this);
        DocType->SetNameUtf8(FRootName);
        DocType->SetExternalID(u"SYSTEM");
        RootNodeAdd(std::move(DocType));
    }
    if (FHasRoot) {
        auto Root = std::make_unique<TXmlElement>(this);
        Root->SetNameUtf8(FRootName);
        RootNodeAdd(std::move(Root));
    }
}

void TQvXmlDocument::New() {
    FHasDeclaration = true;
    Clear();
}

TXmlElement* TQvXmlDocument::Root() const {
    for (const auto& Node : FRootNodes)
        if (Node->ElementType() == xeElement) return static_cast<TXmlElement*>(Node.get());
    return nullptr;
}

TXmlNode* TQvXmlDocument::RootNodes(int Index) const {
    if (Index < 0 || Index >= RootNodeCount()) RaiseListIndexError(Index);
    return FRootNodes[static_cast<size_t>(Index)].get();
}

TXmlNode* TQvXmlDocument::RootNodeAdd(std::unique_ptr<TXmlNode> Node) {
    if (!Node) return nullptr;
    if (Node->Document() != this) {
        Report(wsFail, u"XML owner is not assigned", {});
        return nullptr;
    }
    FRootNodes.push_back(std::move(Node));
    NoteChange();
    return FRootNodes.back().get();
}

void TQvXmlDocument::RootNodeDelete(int Index) {
    if (Index < 0 || Index >= RootNodeCount()) RaiseListIndexError(Index);
    TXmlNodeList Gone;
    Gone.push_back(std::move(FRootNodes[static_cast<size_t>(Index)]));
    FRootNodes.erase(FRootNodes.begin() + Index);
    NoteChange();
    XmlFreeNodes(Gone);
}

namespace {

// A larger file is no document this program reads.
constexpr size_t MaxXmlFileSize = 64u << 20;

}  // namespace

void TQvXmlDocument::Parse(std::string_view Bytes) {
    Reset();
    FAbortParsing = false;
    FLastTextSize = Bytes.size();
    // The tree comes from the document's node memory when no handler can run during the
    // read, for a handler could make nodes for other documents or keep them.
    const bool Unwatched = !HasDebugHandler() && !OnNodeNew && !OnNodeLoaded && TXmlNodeArena::Used();
    {
        TXmlArenaScope Scope(Unwatched ? &FNodeMemory : nullptr);
        XmlParse(*this, Bytes);
    }
    if (Unwatched) FTreeInNodeMemoryAt = FChanges;
}

void TQvXmlDocument::LoadFromStream(TStream& Stream) {
    // A memory stream is read where it lies; other streams are read whole first.
    if (auto* Memory = dynamic_cast<TMemoryStream*>(&Stream)) {
        const int64_t Start = std::min(Memory->Position(), Memory->Size());
        Memory->Seek(0, soEnd);
        Parse(Memory->Bytes().substr(static_cast<size_t>(Start)));
        return;
    }
    std::string Bytes;
    const int64_t Expected = Stream.Remaining();
    if (Expected > 0) Bytes.reserve(static_cast<size_t>(Expected));
    char Buffer[64 * 1024];
    for (int64_t N; (N = Stream.Read(Buffer, sizeof Buffer)) > 0;) Bytes.append(Buffer, static_cast<size_t>(N));
    Parse(Bytes);
}

void TQvXmlDocument::LoadFromFile(const String& FileName) {
    // Read through the checked whole-file read: a FIFO or device is refused, never waited on.
    std::string Bytes;
    if (const TQvFileResult R = ReadFileBytes(FileName, Bytes, MaxXmlFileSize); !R)
        throw EFOpenError(u"Cannot open file \"" + FileName + u"\". " + R.Reason());
    Parse(Bytes);
}

namespace {

// Whether a save can go ahead: raises or reports what stops it, and reports the declared
// encoding.
bool CanSave(const TQvXmlDocument& Doc) {
    if (Doc.ParserWarnings() && Doc.Root() == nullptr) throw EQvXmlError("XML root element not defined.");
    const TXmlStringEncoding Encoding = Doc.ExternalEncoding();
    if (!XmlEncodingSupported(Encoding)) {
        Doc.Report(wsFail, u"unsupported encoding (%s)", {Utf8ToString(XmlEncodingName(Encoding))});
        return false;
    }
    if (Doc.RootNodeCount() > 0 && Doc.RootNodes(0)->ElementType() == xeDeclaration) {
        const String Name = static_cast<const TXmlDeclaration*>(Doc.RootNodes(0))->Encoding();
        Doc.Report(wsInfo, u"writing declaration with encoding \"%s\" and codepage %d",
                   {Name, XmlCharsetCodePage(StringToUtf8(Name))});
    }
    return true;
}

// The bytes a save writes, or nothing when the encoding cannot be written.
std::optional<std::string> Encoded(const TQvXmlDocument& Doc) {
    if (!CanSave(Doc)) return std::nullopt;
    std::string Bytes;
    if (!XmlEncode(XmlWriteDocument(Doc), Doc.ExternalEncoding(), Doc.ExternalCodePage(), Bytes))
        Doc.Report(wsWarn, u"default char used for codepage substitution", {});
    return Bytes;
}

// Writes into the end of a memory stream's own memory, which grows as it fills and is cut
// to the text at the end.
class TMemoryStreamSink : public TXmlSink {
public:
    explicit TMemoryStreamSink(TMemoryStream& Stream) : FStream(Stream), FStart(Stream.Size()) {}
    // Cuts the stream to the text and places it after; returns the text's length.
    size_t Finish() {
        const size_t Length = Used();
        FStream.SetSize(FStart + static_cast<int64_t>(Length));
        FStream.SetPosition(FStream.Size());
        return Length;
    }
    // Back to the stream as it was.
    void Drop() noexcept { FStream.SetSize(FStart); }

protected:
    void MakeRoom(size_t Need) override {
        const size_t Used = this->Used();
        const size_t Room = static_cast<size_t>(FStream.Size() - FStart);
        FStream.SetSize(FStart + static_cast<int64_t>(std::max(Room * 2, Used + Need)));
        char* Begin = Start();
        FAt = Begin + Used;
        FEnd = Begin + (FStream.Size() - FStart);
    }

private:
    char* Start() { return reinterpret_cast<char*>(FStream.Memory()) + FStart; }
    size_t Used() { return FAt == nullptr ? 0 : static_cast<size_t>(FAt - Start()); }

    TMemoryStream& FStream;
    const int64_t FStart;
};

}  // namespace

void TQvXmlDocument::SaveToStream(TStream& Stream) {
    // UTF-8 added at the end of a memory stream goes straight into the stream's memory.
    auto* Memory = dynamic_cast<TMemoryStream*>(&Stream);
    if (Memory != nullptr && Memory->Position() == Memory->Size() &&
        XmlEncodingIsUtf8(FExternalEncoding, FExternalCodePage)) {
        if (!CanSave(*this)) return;
        TMemoryStreamSink Sink(*Memory);
        try {
            XmlWriteDocument(*this, Sink);
        } catch (...) {
            Sink.Drop();
            throw;
        }
        FLastTextSize = Sink.Finish();
        return;
    }
    if (const std::optional<std::string> Bytes = Encoded(*this)) {
        FLastTextSize = Bytes->size();
        Stream.WriteBuffer(Bytes->data(), static_cast<int64_t>(Bytes->size()));
    }
}

void TQvXmlDocument::SaveToFile(const String& FileName) {
    const std::optional<std::string> Bytes = Encoded(*this);
    if (!Bytes) return;
    FLastTextSize = Bytes->size();
    if (const TQvFileResult R = WriteFileAtomic(FileName, *Bytes, 0666); !R)
        throw EFCreateError(u"Cannot create file \"" + FileName + u"\". " + R.Reason());
}

void TQvXmlDocument::GatherEntities() const {
    FEntities.clear();
    for (const auto& Node : FRootNodes) {
        if (Node->ElementType() != xeDocType) continue;
        for (const auto& Child : static_cast<const TXmlDocType&>(*Node).NodeList()) {
            if (Child->ElementType() != xeDtdEntity) continue;
            // The first declaration of a name holds. Only internal entities, "<!ENTITY name
            // "text">", have a replacement here; its character references count, other
            // entities in it are kept as written.
            auto [It, New] = FEntities.try_emplace(std::string(Child->NameUtf8()));
            if (!New) continue;
            const std::string_view Body = static_cast<const TXmlDtdEntity&>(*Child).BodyUtf8();
            if (Body.empty() || (Body[0] != '"' && Body[0] != '\'')) continue;
            const size_t End = Body.find(Body[0], 1);
            if (End != std::string_view::npos) It->second = XmlResolveReferences(Body.substr(1, End - 1), {});
        }
    }
    FEntitiesAt = FChanges;
}

std::optional<std::string_view> TQvXmlDocument::EntityReplacement(std::string_view Name) const {
    if (FEntitiesAt != FChanges) GatherEntities();
    const auto It = FEntities.find(Name);
    if (It == FEntities.end() || !It->second) return std::nullopt;
    return std::string_view(*It->second);
}

void TQvXmlDocument::Report(TXmlWarnStyle Style, std::u16string_view Format,
                            std::initializer_list<TFormatArg> Args) const {
    if (!HasDebugHandler()) return;
    DoDebugOut(const_cast<TQvXmlDocument*>(this), Style, ::Format(Format, Args));
}
