/*
 * Turns a component tree into layout text. TLayoutWriter walks the root and its children depth
 * first and builds one TFormObject per component. Each object holds every registered property that
 * differs from its default, followed by the properties the component defines itself;
 * FormatFormText then renders the tree. Nested objects are flattened into dotted names,
 * collections become item lists, and component references become names. TWriter collects what a
 * component's own define-property writer writes, keeping a stack of open lists.
 */
#include "framework/uQvFormWriter.h"

#include "platform/uQvStrUtils.h"

#include <cmath>

#include "framework/uQvCollections.h"
#include "framework/uQvFormFormatter.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvScopeExit.h"

// The bottom list holds the top-level values and is never popped, so FLists is never empty.
TWriter::TWriter() { FLists.emplace_back(); }
TWriter::~TWriter() = default;

// Values go into the innermost open list.
void TWriter::Put(TFormValue Value) { FLists.back().push_back(std::move(Value)); }

// Booleans are written as the identifiers True or False rather than as numbers.
void TWriter::WriteBoolean(bool Value) { WriteIdent(Value ? u"True" : u"False"); }

void TWriter::WriteInteger(int64_t Value) {
    TFormValue V;
    V.Kind = TFormValue::vkInteger;
    V.Int = Value;
    Put(std::move(V));
}

void TWriter::WriteFloat(double Value) {
    TFormValue V;
    V.Kind = TFormValue::vkFloat;
    V.Float = Value;
    Put(std::move(V));
}

void TWriter::WriteString(const String& Value) {
    TFormValue V;
    V.Kind = TFormValue::vkString;
    V.Text = Value;
    Put(std::move(V));
}

void TWriter::WriteIdent(const String& Value) {
    TFormValue V;
    V.Kind = TFormValue::vkIdent;
    V.Text = Value;
    Put(std::move(V));
}

void TWriter::WriteListBegin() { FLists.emplace_back(); }

void TWriter::WriteListEnd() {
    // Ending a list with none open would pop the bottom list, so it is an error.
    if (FLists.size() < 2) throw EWriteError("Invalid property value");
    TFormValue V;
    V.Kind = TFormValue::vkList;
    // Example: begin, 1, 2, end leaves one list value holding the two integers in the enclosing
    // list.
    V.List = std::move(FLists.back());
    FLists.pop_back();
    Put(std::move(V));
}

TFormValue TWriter::TakeValue() {
    // There must be exactly one top-level value and no open list: a defined-property writer has to
    // write one value.
    if (FLists.size() != 1 || FLists[0].size() != 1) throw EWriteError("Invalid property value");
    TFormValue V = std::move(FLists[0][0]);
    // The bottom list is emptied, so a second TakeValue call fails.
    FLists[0].clear();
    return V;
}

namespace {

class TLayoutWriter {
public:
    explicit TLayoutWriter(TComponent* Root) : FRoot(Root) {}

    TFormObject WriteComponent(TComponent* C, int Depth) {
        // Depth counts component nesting from the root at 0; a tree deeper than MaxFormDepth is
        // refused rather than recursed into further.
        if (Depth > MaxFormDepth) throw EWriteError("Components nested too deeply");
        TFormObject O;
        O.Keyword = u"object";
        O.Name = C->Name();
        O.ClassName = StoredClassName(C);
        // The scope guard resets the writing flag even when a property write throws.
        C->SetWriting(true);
        {
            const TQvScopeExit OnExit([&] { C->SetWriting(false); });
            WriteProps(C, String(), O.Props, 0);
            // Each child is written one level deeper, after this component's own properties, in
            // the order GetChildren reports them.
            C->GetChildren([&](TComponent* Child) { O.Children.push_back(WriteComponent(Child, Depth + 1)); }, FRoot);
        }
        return O;
    }

private:
    static TFormValue Ident(const String& Text) {
        TFormValue V;
        V.Kind = TFormValue::vkIdent;
        V.Text = Text;
        return V;
    }

    // Example: the root gives its own name, a button owned by the root its plain name, and a
    // button owned by a named frame Frame1.Button1. Unnamed components, and components whose owner
    // is missing or unnamed, give an empty name, and the property is then left out.
    String ReferenceName(const TComponent* C) const {
        if (C == FRoot) return FRoot->Name();
        if (C->Name().empty()) return String();
        if (C->Owner() == FRoot) return C->Name();
        if (C->Owner() != nullptr && !C->Owner()->Name().empty()) return C->Owner()->Name() + u"." + C->Name();
        return String();
    }

    void WriteProps(TPersistent* Object, const String& Prefix, std::vector<TFormProp>& Out, int Depth) {
        // Depth here counts object nesting inside one component and is separate from the component
        // depth.
        if (Depth > MaxFormDepth) throw EWriteError("Objects nested too deeply");
        if (const TClassInfo* Info = ClassInfoOf(Object))
            for (const TPropInfo* P : Info->AllProps()) WriteProp(Object, *P, Prefix, Out, Depth);
        // Defined properties follow the registered ones, under the same prefix.
        WriteDefined(Object, Prefix, Out);
    }

    void WriteProp(TPersistent* Object, const TPropInfo& P, const String& Prefix, std::vector<TFormProp>& Out,
                   int Depth) {
        // A property whose IsStored says no is never written.
        if (P.IsStored && !P.IsStored(Object)) return;
        TFormValue V;
        switch (P.Kind) {
            case pkInteger:
            case pkInt64:
            case pkBoolean:
            case pkEnum:
            case pkSet:
            case pkColor: {
                const int64_t Value = P.GetOrd(Object);
                // Defaults are not written, so a reader must use the same defaults to restore
                // these values.
                if (P.HasDefault && Value == P.DefaultOrd) return;
                if (P.Kind == pkBoolean) {
                    V = Ident(Value ? u"True" : u"False");
                } else if (P.Kind == pkEnum) {
                    const String Name = P.Enum->Name(Value);
                    if (Name.empty()) throw EWriteError(u"Invalid property value for " + P.Name);
                    V = Ident(Name);
                } else if (P.Kind == pkSet) {
                    V.Kind = TFormValue::vkSet;
                    // Each set bit becomes the name of its ordinal: a value of 5, with bits 0 and
                    // 2 set, gives the first and third names of the enum.
                    for (int I = 0; I < 64; ++I) {
                        if ((static_cast<uint64_t>(Value) >> I & 1) == 0) continue;
                        const String Name = P.Enum->Name(I);
                        if (Name.empty()) throw EWriteError(u"Invalid property value for " + P.Name);
                        V.Names.push_back(Name);
                    }
                } else if (String Name; P.Kind == pkColor && ColorToIdent(static_cast<TColor>(Value), Name)) {
                    V = Ident(Name);
                } else {
                    V.Kind = TFormValue::vkInteger;
                    V.Int = Value;
                }
                break;
            }
            case pkFloat: {
                const double Value = P.GetFloat(Object);
                // Values a text cannot carry (NaN, infinities) are not stored.
                if (Value == P.DefaultFloat || !std::isfinite(Value)) return;
                V.Kind = TFormValue::vkFloat;
                V.Float = Value;
                break;
            }
            case pkString:
                V.Kind = TFormValue::vkString;
                V.Text = P.GetString(Object);
                if (V.Text == P.DefaultString) return;
                break;
            case pkObject: {
                TPersistent* Sub = P.GetObject(Object);
                // Components are written as references through pkComponent, or as children, and
                // never inline.
                if (Sub == nullptr || dynamic_cast<TComponent*>(Sub) != nullptr) return;
                if (auto* Collection = dynamic_cast<TCollection*>(Sub)) {
                    // An empty collection is left out entirely.
                    if (Collection->Count() == 0) return;
                    V.Kind = TFormValue::vkCollection;
                    for (int I = 0; I < Collection->Count(); ++I) {
                        TFormItem Item;
                        // Items are written without a prefix, each in its own property list.
                        WriteProps(Collection->Items(I), String(), Item.Props, Depth + 1);
                        V.Items.push_back(std::move(Item));
                    }
                    break;
                }
                // Other objects are flattened into the owner's list, so an object property Font
                // with a Size becomes Font.Size.
                WriteProps(Sub, Prefix + P.Name + u".", Out, Depth + 1);
                return;
            }
            case pkComponent: {
                const auto* C = dynamic_cast<const TComponent*>(P.GetObject(Object));
                if (C == nullptr) return;
                const String Name = ReferenceName(C);
                if (Name.empty()) return;
                V = Ident(Name);
                break;
            }
            case pkBinary: {
                // HasData can veto binary data; the bytes are captured in a memory stream first.
                if (P.HasData && !P.HasData(Object)) return;
                TMemoryStream Stream;
                P.WriteData(Object, Stream);
                V.Kind = TFormValue::vkBinary;
                V.Bytes = std::string(Stream.Bytes());
                break;
            }
        }
        Out.push_back({Prefix + P.Name, std::move(V), 0});
    }

    // Runs DefineProperties against a filer that only writes: each defined property that has data
    // becomes one more property in Out.
    static void WriteDefined(TPersistent* Object, const String& Prefix, std::vector<TFormProp>& Out) {
        class TCollector : public TFiler {
        public:
            TCollector(const String& Prefix, std::vector<TFormProp>& Out) : FPrefix(Prefix), FOut(Out) {}
            void DefineProperty(const String& Name, const TReaderProc&, const TWriterProc& WriteData,
                                bool HasData) override {
                if (!HasData || !WriteData) return;
                // Each property gets a fresh writer, whose TakeValue requires a single value.
                TWriter Writer;
                WriteData(Writer);
                FOut.push_back({FPrefix + Name, Writer.TakeValue(), 0});
            }
            void DefineBinaryProperty(const String& Name, const TStreamProc&, const TStreamProc& WriteData,
                                      bool HasData) override {
                if (!HasData || !WriteData) return;
                TMemoryStream Stream;
                WriteData(Stream);
                TFormValue V;
                V.Kind = TFormValue::vkBinary;
                V.Bytes = std::string(Stream.Bytes());
                FOut.push_back({FPrefix + Name, std::move(V), 0});
            }

        private:
            const String& FPrefix;
            std::vector<TFormProp>& FOut;
        };
        TCollector Collector(Prefix, Out);
        Object->DefineProperties(Collector);
    }

    TComponent* FRoot;
};

}  // namespace

String WriteComponentText(TComponent* Root) {
    TLayoutWriter Writer(Root);
    // The root is written at depth 0, and references resolve against it.
    return FormatFormText(Writer.WriteComponent(Root, 0));
}

std::string WriteComponentTextUtf8(TComponent* Root) { return StringToUtf8(WriteComponentText(Root)); }
