// Writes the reference page of each control family (docs/controls/<family>.md): its
// picture, and for each registered class its published properties with their defaults,
// read from the class registry, and its events, read from its header. Usage:
//   qv_control_pages <source folder>            writes the pages into docs/controls/
//   qv_control_pages --check <source folder>    fails when a committed page is not what
//                                               it would write (a property or an event
//                                               changed without its page)

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "controls/uPelluxControls.h"
#include "framework/uQvAppInit.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvColor.h"
#include "platform/uQvFontConfig.h"

namespace fs = std::filesystem;

namespace {

struct TFamily {
    const char* File;
    const char* Title;
    const char* Picture;  // in docs/
    const char* About;
    std::vector<const char*> Headers;  // under src/
    bool Controls = true;              // its classes are controls (TControl and below)
};

const std::vector<TFamily>& Families() {
    static const std::vector<TFamily> List = {
        {"buttons",
         "Buttons and toggles",
         "gallery-controls.png",
         "Push buttons drawn from skin-image state strips or colours, colour buttons, check boxes and radio "
         "buttons.",
         {"controls/uPelluxButton.h", "controls/uPelluxColorButton.h", "controls/uPelluxCheckBox.h"}},
        {"panels",
         "Panels, labels and lines",
         "gallery-controls.png",
         "Containers with a skinned or gradient background, labels (plain and with simple HTML) and lines.",
         {"controls/uPelluxPanel.h", "controls/uPelluxLabel.h", "controls/uPelluxHtmlLabel.h",
          "controls/uPelluxLine.h"}},
        {"shapes",
         "Shapes and markers",
         "gallery-shapes.png",
         "Vector shapes, circles and markers, antialiased on the form's background.",
         {"controls/uPelluxShape.h", "controls/uPelluxCircleShape.h", "controls/uPelluxMarker.h"}},
        {"gauges",
         "Gauges and scroll bars",
         "gallery-gauges.png",
         "Progress bars, circular progress, speedometers, count bars and skinned scroll bars.",
         {"controls/uPelluxProgressBar.h", "controls/uPelluxCircleProgress.h",
          "controls/uPelluxSpeedometer.h", "controls/uPelluxCountBar.h", "controls/uPelluxScrollBar.h"}},
        {"lists",
         "Lists, combo boxes and trees",
         "gallery-lists.png",
         "List boxes, combo boxes with their popup lists, and the skinned trees built on the virtual tree.",
         {"controls/uPelluxBoxCtrls.h", "controls/uPelluxComboBox.h", "controls/uPelluxTree.h"}},
        {"toolbars",
         "Toolbars and tab sets",
         "gallery-toolbars.png",
         "Toolbars with their buttons, separators and drop-downs, and tab sets.",
         {"controls/uPelluxToolbar.h", "controls/uPelluxToolbarItems.h", "controls/uPelluxTabset.h"}},
        {"edits",
         "Edits",
         "gallery-edits.png",
         "The skinned edit, with items inside it, the password edit and the spin edit.",
         {"controls/uPelluxEdit.h", "controls/uPelluxPasswordEdit.h", "controls/uPelluxSpinEdit.h"}},
        {"search",
         "Search edit",
         "gallery-search.png",
         "An edit that offers matches as one types, by text or by pinyin initials.",
         {"controls/uPelluxSearchEdit.h"}},
        {"dates",
         "Dates and times",
         "gallery-dates.png",
         "The calendar, the date-time picker with its popup, and the time box.",
         {"controls/uPelluxCalendar.h", "controls/uPelluxDatetimePicker.h", "controls/uPelluxTimeBox.h"}},
        {"icons",
         "Icon lists",
         "gallery-icons.png",
         "Lists of pictures with captions, laid out in a grid.",
         {"controls/uPelluxIconList.h"}},
        {"messages",
         "Messages, tips and hints",
         "gallery-messages.png",
         "The skinned message box (`PelluxMessageBox(Text, Caption, Buttons, Icon)` in "
         "`controls/uPelluxMessageBox.h`) and its style, popup messages, balloon tips and hints.",
         {"controls/uPelluxMessageBoxStyle.h", "controls/uPelluxPopupMessage.h", "controls/uPelluxTips.h",
          "controls/uPelluxHint.h"}},
        {"forms",
         "Form skins and title bars",
         "hello.png",
         "The skin of a form (title bar, frame, background, shadow border) and the controls of its title "
         "bar.",
         {"forms/uPelluxForm.h", "forms/uPelluxNCButton.h", "forms/uPelluxNCLabel.h",
          "forms/uPelluxNCImage.h", "forms/uQvFormBorder.h"},
         false},
    };
    return List;
}

std::string Utf8(const String& S) {
    return StringToUtf8(S);
}

std::string ReadText(const fs::path& File) {
    std::ifstream In(File, std::ios::binary);
    if (!In) throw std::runtime_error("cannot read " + File.string());
    std::ostringstream S;
    S << In.rdbuf();
    return S.str();
}

std::string Default(const TPropInfo& P) {
    if (!P.HasDefault && P.Kind != pkString) return "";
    switch (P.Kind) {
        case pkBoolean:
            return P.DefaultOrd != 0 ? "true" : "false";
        case pkInteger:
        case pkInt64:
            return std::to_string(P.DefaultOrd);
        case pkFloat: {
            std::ostringstream S;
            S << P.DefaultFloat;
            return S.str();
        }
        case pkString:
            return P.DefaultString.empty() ? "" : "'" + Utf8(P.DefaultString) + "'";
        case pkEnum:
            return P.Enum != nullptr ? Utf8(P.Enum->Name(P.DefaultOrd)) : std::to_string(P.DefaultOrd);
        case pkSet: {
            std::string Names;
            for (int Bit = 0; P.Enum != nullptr && Bit < P.Enum->Count(); ++Bit)
                if (P.DefaultOrd >> Bit & 1) Names += (Names.empty() ? "" : ", ") + Utf8(P.Enum->Name(Bit));
            return "[" + Names + "]";
        }
        case pkColor:
            return Utf8(ColorToString(static_cast<TColor>(P.DefaultOrd)));
        default:
            return "";
    }
}

const char* KindName(const TPropInfo& P) {
    static const char* const Names[] = {"integer", "64-bit integer", "Boolean",    "number",
                                        "text",    "enumeration",    "set",        "colour",
                                        "object",  "component",      "binary data"};
    return Names[P.Kind];
}

// The type (when an enumeration or a set names one) and the kind of a property.
std::string TypeOf(const TPropInfo& P) {
    if ((P.Kind == pkEnum || P.Kind == pkSet) && P.Enum != nullptr)
        return "`" + Utf8(P.Enum->TypeName()) + "`";
    return KindName(P);
}

// The events a class declares: std::function members named On..., with their type.
std::vector<std::pair<std::string, std::string>> EventsOf(const std::string& Header,
                                                          const std::string& Class) {
    std::vector<std::pair<std::string, std::string>> Events;
    const std::regex Start("\\nclass " + Class + "\\b[^;{]*\\{");
    std::smatch M;
    if (!std::regex_search(Header, M, Start)) return Events;
    const size_t From = static_cast<size_t>(M.position(0) + M.length(0));
    const size_t To = Header.find("\n};", From);
    const std::string Body = Header.substr(From, To - From);
    static const std::regex Event("\\n\\s*(T\\w*Event|std::function<[^;]*>)\\s+(On\\w+)\\s*;");
    for (std::sregex_iterator I(Body.begin(), Body.end(), Event), End; I != End; ++I)
        Events.emplace_back((*I)[2], (*I)[1]);
    return Events;
}

// "`OnX` (`TEvent`), `OnY` (`TEvent`)".
std::string EventList(const std::vector<std::pair<std::string, std::string>>& Events) {
    std::string List;
    for (const auto& [Name, Type] : Events)
        List += (List.empty() ? "`" : ", `") + Name + "` (`" + Type + "`)";
    return List;
}

// The events every control has, from the framework's headers.
std::string ControlEvents(const fs::path& Src) {
    const auto Of = [&](const char* Header, const char* Class) {
        return EventList(EventsOf(ReadText(Src / "src" / Header), Class));
    };
    return "Every control here also has the events of `TControl`: " +
           Of("framework/uQvControl.h", "TControl") +
           "; and a windowed one those of `TWinControl`: " + Of("framework/uQvWinControl.h", "TWinControl") +
           ".\n";
}

std::string ClassSection(const TClassInfo& C, const std::string& Header, const char* HeaderName) {
    std::ostringstream S;
    const std::string Name = Utf8(C.Name());
    S << "\n## " << Name << "\n\n";
    S << "In `" << HeaderName << "`";
    if (C.Parent() != nullptr)
        S << "; derives from `" << Utf8(C.Parent()->Name()) << "` and has its properties and events too";
    S << ".\n\n";
    if (C.OwnProps().empty()) {
        S << "No published properties of its own.\n";
    } else {
        S << "| Property | Type | Default |\n|---|---|---|\n";
        for (const TPropInfo& P : C.OwnProps())
            S << "| `" << Utf8(P.Name) << "` | " << TypeOf(P) << " | " << Default(P) << " |\n";
    }
    const auto Events = EventsOf(Header, Name);
    if (!Events.empty()) S << "\nEvents: " << EventList(Events) << ".\n";
    return S.str();
}

std::string Page(const TFamily& F, const fs::path& Src) {
    std::ostringstream S;
    S << "# " << F.Title << " {#controls-" << F.File << "}\n\n";
    S << "<!-- Written by tools/control-pages from the class registry and the headers; do not edit. -->\n\n";
    S << F.About << "\n\n![" << F.Title << "](../" << F.Picture << ")\n";
    if (F.Controls) S << "\n" << ControlEvents(Src);
    static const std::regex Decl("\\nclass (\\w+)\\b[^;{]*\\{");
    for (const char* HeaderName : F.Headers) {
        const std::string Header = ReadText(Src / "src" / HeaderName);
        int Found = 0;
        for (std::sregex_iterator I(Header.begin(), Header.end(), Decl), End; I != End; ++I) {
            const TClassInfo* C = FindClassInfo(Utf8ToString((*I)[1].str()));
            if (C == nullptr || Utf8(C->Name()) != (*I)[1].str()) continue;
            S << ClassSection(*C, Header, HeaderName);
            ++Found;
        }
        if (Found == 0) throw std::runtime_error(std::string("no registered class in ") + HeaderName);
    }
    return S.str();
}

}  // namespace

int main(int argc, char** argv) {
    const bool Check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !Check) {
        std::fprintf(stderr, "usage: qv_control_pages [--check] <source folder>\n");
        return 2;
    }
    const fs::path Src = argv[argc - 1];
    int Stale = 0;
    try {
        // The packaged fonts: the pages depend on nothing the machine has installed.
        UseQvPinnedFonts();
        RegisterPelluxControls();
        AppInit();
        for (const TFamily& F : Families()) {
            const fs::path File = Src / "docs" / "controls" / (std::string(F.File) + ".md");
            const std::string Text = Page(F, Src);
            if (Check) {
                if (!fs::exists(File) || ReadText(File) != Text) {
                    std::fprintf(stderr, "%s is not what qv_control_pages writes; run it\n",
                                 File.string().c_str());
                    ++Stale;
                }
                continue;
            }
            std::ofstream(File, std::ios::binary) << Text;
        }
        AppShutdown();
    } catch (const std::exception& E) {
        std::fprintf(stderr, "qv_control_pages: %s\n", E.what());
        return 1;
    }
    return Stale == 0 ? 0 : 1;
}
