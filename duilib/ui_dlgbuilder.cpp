/*
 * Builds a control tree from a skin XML file. Create resolves a relative file name against the
 * manager's resource path and reads the file whole, and CreateFromText parses the UTF-8 text with
 * Xerces into a DOM. TreeBuilder walks it: a Window root contributes fonts, per-class default
 * attribute lists and window settings, and its first control element becomes the tree; any other
 * root is built directly as one control. Each element is created by class name or by the callback,
 * takes defaults and then its own attributes, and recurses into containers. Defaults live in the
 * builder's m_defaults and stay for its later calls; failures are logged and give null.
 */
#include "duilib/ui_dlgbuilder.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <mutex>
#include <new>

#include "duilib/ui_attr.h"
#include "duilib/ui_container.h"
#include "duilib/ui_manager.h"
#include "utils/sm_log.h"
#include "utils/sm_string.h"

namespace DuiLib {

namespace {

using xercesc::DOMElement;
using xercesc::DOMNode;

// Relies on XMLCh and wchar_t being the same 16-bit unit, as on Windows; a null text gives an
// empty string.
std::wstring Wide(const XMLCh* text) {
    return text ? std::wstring(reinterpret_cast<const wchar_t*>(text)) : std::wstring();
}

std::string Utf8(const XMLCh* text) { return sm::ToUtf8(Wide(text)); }

// Xerces is started once and left running: other parts of the program use it too.
bool EnsureXerces() {
    static std::once_flag once;
    static bool ready = false;
    // call_once makes concurrent first callers initialize once; a failed start stays failed, and
    // later calls return false without retrying.
    std::call_once(once, [] {
        try {
            xercesc::XMLPlatformUtils::Initialize();
            ready = true;
        } catch (const xercesc::XMLException& e) {
            SM_LOG_ERROR("XMLPlatformUtils::Initialize failed: {}", Utf8(e.getMessage()));
        }
    });
    return ready;
}

// Keeps the first problem of a parse instead of throwing.
class ParseErrors : public xercesc::ErrorHandler {
  public:
    // Warnings are dropped; errors and fatal errors both count as failure.
    void warning(const xercesc::SAXParseException&) override {}
    void error(const xercesc::SAXParseException& e) override { Keep(e); }
    void fatalError(const xercesc::SAXParseException& e) override { Keep(e); }
    void resetErrors() override { first_.clear(); }
    const std::string& First() const { return first_; }

  private:
    void Keep(const xercesc::SAXParseException& e) {
        if (!first_.empty()) return;
        first_ = Utf8(e.getMessage()) + " at line " + std::to_string(e.getLineNumber()) + ", column " +
                 std::to_string(e.getColumnNumber());
    }
    std::string first_;
};

bool ReadWholeFile(const std::wstring& path, std::string& out) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    // Files of 64 MiB (67108864 bytes) or more are refused, which also keeps the size within a
    // DWORD for ReadFile.
    bool ok = ::GetFileSizeEx(file, &size) && size.QuadPart < (64LL << 20);
    if (ok) {
        out.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        // An empty file succeeds without a read; a short read fails.
        ok = out.empty() ||
             (::ReadFile(file, &out[0], static_cast<DWORD>(out.size()), &read, nullptr) && read == out.size());
    }
    ::CloseHandle(file);
    return ok;
}

std::wstring Attribute(const DOMElement* element, const wchar_t* name) {
    // Xerces returns an empty string for a missing attribute, so absent and empty look the same
    // here.
    return Wide(element->getAttribute(reinterpret_cast<const XMLCh*>(name)));
}

// Unknown window attributes are ignored.
void ApplyWindowAttribute(CPaintManagerUI* pm, const std::wstring& name, const std::wstring& value) {
    if (name == L"size") {
        SIZE size = ParseSize(value.c_str());
        pm->SetInitSize(size.cx, size.cy);
    } else if (name == L"caption") {
        pm->SetCaptionRect(ParseRect(value.c_str()));
    } else if (name == L"sizebox") {
        pm->SetSizeBox(ParseRect(value.c_str()));
    } else if (name == L"mininfo") {
        SIZE size = ParseSize(value.c_str());
        pm->SetMinInfo(size.cx, size.cy);
    } else if (name == L"maxinfo") {
        SIZE size = ParseSize(value.c_str());
        pm->SetMaxInfo(size.cx, size.cy);
    } else if (name == L"defaultfontcolor") {
        pm->SetDefaultFontColor(ParseColor(value.c_str()));
    } else if (name == L"disabledfontcolor") {
        pm->SetDefaultDisabledColor(ParseColor(value.c_str()));
    } else if (name == L"linkfontcolor") {
        pm->SetDefaultLinkFontColor(ParseColor(value.c_str()));
    } else if (name == L"linkhoverfontcolor") {
        pm->SetDefaultLinkHoverFontColor(ParseColor(value.c_str()));
    }
}

void AddFontElement(CPaintManagerUI* pm, const DOMElement* element) {
    std::wstring face = Attribute(element, L"name");
    int size = ParseInt(Attribute(element, L"size").c_str());
    bool bold = ParseBool(Attribute(element, L"bold").c_str());
    bool underline = ParseBool(Attribute(element, L"underline").c_str());
    bool italic = ParseBool(Attribute(element, L"italic").c_str());
    // A font without a name or with a size of 0 or less is dropped, whatever its other attributes.
    if (face.empty() || size <= 0) {
        SM_LOG_WARN("font without name or size skipped");
        return;
    }
    std::wstring id = Attribute(element, L"id");
    // Without an id the font is not registered; with default set it also becomes the default, so
    // one element can do both.
    if (!id.empty()) pm->AddFont(ParseInt(id.c_str()), face.c_str(), size, bold, underline, italic);
    if (ParseBool(Attribute(element, L"default").c_str()))
        pm->SetDefaultFont(face.c_str(), size, bold, underline, italic);
}

class TreeBuilder {
  public:
    TreeBuilder(const std::string& skin, IDialogBuilderCallback* callback, CPaintManagerUI* pm,
                std::map<std::wstring, std::wstring>& defaults)
        : skin_(skin), callback_(callback), pm_(pm), defaults_(defaults) {}

    CControlUI* Build(const DOMElement* root) {
        // A root other than Window is built as one control, with no fonts, defaults or window
        // settings.
        if (Wide(root->getTagName()) != L"Window") return Control(root);
        for (DOMNode* node = root->getFirstChild(); node; node = node->getNextSibling()) {
            if (node->getNodeType() != DOMNode::ELEMENT_NODE) continue;
            auto* element = static_cast<const DOMElement*>(node);
            std::wstring tag = Wide(element->getTagName());
            if (tag == L"Font") {
                if (pm_) AddFontElement(pm_, element);
            } else if (tag == L"Default") {
                // A later Default for the same class replaces an earlier one; it reaches only
                // controls built after it, so a Default placed after the root control does not
                // apply to that control.
                defaults_[Attribute(element, L"name")] = Attribute(element, L"value");
            } else if (!rootControl_) {
                // The first element that is neither Font nor Default becomes the tree; later ones
                // are not built.
                rootControl_ = Control(element);
            } else {
                SM_LOG_WARN("skin {}: a second root control <{}> skipped", skin_, sm::ToUtf8(tag));
            }
        }
        // Window attributes last, so that "size" resizes a window whose tree exists.
        if (pm_) {
            xercesc::DOMNamedNodeMap* attributes = root->getAttributes();
            for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
                DOMNode* attribute = attributes->item(i);
                ApplyWindowAttribute(pm_, Wide(attribute->getNodeName()), Wide(attribute->getNodeValue()));
            }
        }
        if (!rootControl_) SM_LOG_WARN("skin {} holds no control", skin_);
        return rootControl_;
    }

  private:
    CControlUI* Control(const DOMElement* element) {
        std::wstring tag = Wide(element->getTagName());
        // Built-in classes are tried first, so the callback is only asked for names the factory
        // does not know.
        CControlUI* control = CreateControlByClass(tag.c_str());
        if (!control && callback_) control = callback_->CreateControl(tag.c_str());
        if (!control) {
            SM_LOG_WARN("skin {}: unknown control <{}> skipped", skin_, sm::ToUtf8(tag));
            return nullptr;
        }
        auto found = defaults_.find(tag);
        // Defaults go first so that the element's own attributes override them.
        if (found != defaults_.end()) control->ApplyAttributeList(found->second.c_str());
        xercesc::DOMNamedNodeMap* attributes = element->getAttributes();
        for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
            DOMNode* attribute = attributes->item(i);
            control->SetAttribute(Wide(attribute->getNodeName()).c_str(), Wide(attribute->getNodeValue()).c_str());
        }
        auto* container = dynamic_cast<CContainerUI*>(control);
        for (DOMNode* node = element->getFirstChild(); node; node = node->getNextSibling()) {
            if (node->getNodeType() != DOMNode::ELEMENT_NODE) continue;
            if (!container) {
                // A non-container stops at its first child element, so none of its children are
                // created.
                SM_LOG_WARN("skin {}: <{}> cannot hold controls, its children are skipped", skin_, sm::ToUtf8(tag));
                break;
            }
            CControlUI* child = Control(static_cast<const DOMElement*>(node));
            // A child that could not be created is skipped and its siblings are still built.
            if (child) container->Add(child);
        }
        return control;
    }

    // A reference to the caller's name string, which must outlive the builder.
    const std::string& skin_;
    IDialogBuilderCallback* callback_;
    CPaintManagerUI* pm_;
    std::map<std::wstring, std::wstring>& defaults_;
    CControlUI* rootControl_ = nullptr;
};

}  // namespace

CControlUI* CDialogBuilder::Create(LPCWSTR xml, LPCWSTR, IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager,
                                   CControlUI* pParent) {
    if (!xml || !*xml) {
        SM_LOG_WARN("no skin file name");
        return nullptr;
    }
    std::wstring path = xml;
    // A path is taken as absolute when it starts with a drive letter ("C:") or two backslashes;
    // otherwise the resource path is put in front, e.g. "main.xml".
    bool absolute = path.size() > 1 && (path[1] == L':' || (path[0] == L'\\' && path[1] == L'\\'));
    if (!absolute) path = CPaintManagerUI::GetResourcePath().Str() + path;
    std::string text;
    if (!ReadWholeFile(path, text)) {
        SM_LOG_WARN("skin file {} cannot be read, last error {}", sm::ToUtf8(path), ::GetLastError());
        return nullptr;
    }
    // The name as given, not the resolved path, is used in later log messages.
    return CreateFromText(text, xml, pCallback, pManager, pParent);
}

CControlUI* CDialogBuilder::CreateFromText(const std::string& utf8, LPCWSTR name, IDialogBuilderCallback* pCallback,
                                           CPaintManagerUI* pManager, CControlUI* pParent) {
    std::string skin = sm::ToUtf8(std::wstring(name ? name : L""));
    if (!EnsureXerces()) return nullptr;
    CControlUI* root = nullptr;
    try {
        xercesc::XercesDOMParser parser;
        // No validation, namespaces, external DTD or default entity resolution: the parse reads
        // only the buffer.
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
        parser.setDoNamespaces(false);
        parser.setLoadExternalDTD(false);
        parser.setDisableDefaultEntityResolution(true);
        ParseErrors errors;
        parser.setErrorHandler(&errors);
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(utf8.data()), utf8.size(), "skin");
        parser.parse(source);
        xercesc::DOMDocument* document = parser.getDocument();
        // Any recorded error fails the skin, even when Xerces still produced a document.
        if (!errors.First().empty() || !document || !document->getDocumentElement()) {
            SM_LOG_WARN("skin {} is not well-formed XML: {}", skin,
                        errors.First().empty() ? std::string("no root element") : errors.First());
            return nullptr;
        }
        // The document belongs to the parser, so the tree is built inside this scope while the
        // parser still exists.
        root = TreeBuilder(skin, pCallback, pManager, m_defaults).Build(document->getDocumentElement());
    } catch (const xercesc::XMLException& e) {
        SM_LOG_WARN("skin {} cannot be parsed: {}", skin, Utf8(e.getMessage()));
        return nullptr;
    } catch (const xercesc::DOMException& e) {
        SM_LOG_WARN("skin {} cannot be parsed, DOM error {}", skin, e.code);
        return nullptr;
    } catch (const std::bad_alloc&) {
        SM_LOG_ERROR("skin {} cannot be built, no enough memory", skin);
        return nullptr;
    }
    if (root && pParent) {
        // The new root is added only when the given parent is a container; otherwise it is
        // returned unattached.
        auto* container = dynamic_cast<CContainerUI*>(pParent);
        if (container) container->Add(root);
    }
    return root;
}

}  // namespace DuiLib
