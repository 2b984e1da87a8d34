#pragma once
// THomeSubBaseFrame: the home page. A card in the middle of the page with the product's
// name, three round buttons (the home page on the web, the product prices, and the colour
// chooser that drops down under "更换配色"), a download note and, in a rounded box, the
// feature list read from "Feature.txt" beside the program.
//
// Web addresses open in the desktop's default handler; when none can be started the user
// is told so in a message box.

#include <vector>

#include "app/frmSubBase.h"

class TPelluxColorButton;
class TPelluxLabel;
class TPelluxPanel;
class TPelluxShape;
class TPelluxStringTree;
class TQvURLButton;
class TSkinForm;

// Where the home page's buttons and links lead.
inline constexpr const char16_t* HomeAddress = u"https://www.varnoth.org";
inline constexpr const char16_t* PricesAddress = u"https://www.varnoth.org/pricing";
inline constexpr const char16_t* DownloadAddress = u"https://www.varnoth.org/pellux";
inline constexpr const char16_t* FeaturesAddress = u"https://www.varnoth.org/features";

class THomeSubBaseFrame : public TSubBaseFrame {
public:
    explicit THomeSubBaseFrame(TComponent* AOwner);
    ~THomeSubBaseFrame() override;

    // The base, then the feature list.
    void InitData() override;
    // The lines of "Feature.txt", trimmed; empty when the file is missing or unreadable.
    const std::vector<String>& Features() const { return FFeatures; }
    // The colour chooser from the last opening, nullptr for none.
    TSkinForm* SkinForm() const { return FSkinForm; }
    // The lines of a UTF-8 file, trimmed; none for a missing or unreadable file.
    static std::vector<String> ReadFeatureList(const String& FileName);
    // Opens Address with the desktop's handler, or says why it cannot.
    static void OpenAddress(const String& Address);

    TPelluxPanel* pnlCenter = nullptr;
    TPelluxLabel* lblTitle = nullptr;
    TPelluxLabel* lblSubtitle = nullptr;
    TPelluxColorButton* btnHome = nullptr;
    TPelluxColorButton* btnPurchasing = nullptr;
    TPelluxColorButton* btnSkin = nullptr;
    TPelluxLabel* lblNote = nullptr;
    TQvURLButton* btnPelluxHome = nullptr;
    TPelluxShape* shpFeatures = nullptr;
    TPelluxLabel* lblFeatures = nullptr;
    TPelluxStringTree* treeFeature = nullptr;
    TQvURLButton* btnMore = nullptr;

protected:
    void DoApplySkin() override;
    void Resize() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void CreateButtons();
    void CreateFeatureBox();
    void LoadFeatures();
    void btnSkinClick();
    void SkinFormClickOutside();

    std::vector<String> FFeatures;
    TSkinForm* FSkinForm = nullptr;
};
