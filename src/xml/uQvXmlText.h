#pragma once
// Text rules of the document model on UTF-8: escaping of the five markup characters, line
// ends, and the resolution of character and entity references.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// "&", "<", ">", '"' and "'" as "&amp;", "&lt;", "&gt;", "&quot;" and "&apos;".
std::string XmlEscape(std::string_view Text);
// CR LF and lone CR become LF.
std::string XmlNormaliseEol(std::string_view Text);
// Every LF becomes Eol.
std::string XmlLfToEol(std::string_view Text, std::string_view Eol);
template <class TOut>
void XmlAppendLfToEol(TOut& Out, std::string_view Text, std::string_view Eol) {
    if (Eol == "\n") {
        Out += Text;
        return;
    }
    for (size_t Lf; (Lf = Text.find('\n')) != std::string_view::npos; Text.remove_prefix(Lf + 1)) {
        Out += Text.substr(0, Lf);
        Out += Eol;
    }
    Out += Text;
}
// Appends the UTF-8 form of a code point.
void XmlAppendUtf8(std::string& Out, char32_t Code);

// The replacement text of a named entity, or nothing when it is not declared; the text
// must stay valid while the references of one text are resolved.
using TXmlEntityLookup = std::function<std::optional<std::string_view>(std::string_view Name)>;

// Resolves "&name;" references: the five predefined names, "&#" decimal and "&#x"
// hexadecimal codes of 1..0x10FFFF other than surrogates, and declared entities (through
// Lookup, which may be empty). A reference is an "&" with a ";" before the next "&";
// anything else, and every reference that does not resolve, is kept as written.
// Declared entities share a budget of 1 MiB plus four times the text's length: each
// lookup takes the reference's length from it, each replacement its own length; a
// reference the budget cannot pay for is kept as written (unlooked-up, when the lookup
// itself cannot be paid).
std::string XmlResolveReferences(std::string_view Text, const TXmlEntityLookup& Lookup);
