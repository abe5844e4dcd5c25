/*
 * Runs a one-property WQL query through COM. WmiQuery initialises COM on the calling thread, sets
 * process security, connects a WbemLocator to the namespace, sets the proxy's authentication, and
 * runs the query forward-only. It then hands the enumerator to ReadRows, which turns each row's
 * property into an optional string. Small wrappers own the COM references, BSTRs and VARIANTs.
 * Their order of declaration in WmiQuery makes each object be released before ComScope's
 * destructor uninitialises COM. A failing step returns an empty vector.
 */
#include "utils/sm_wmi.h"

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <wbemidl.h>

namespace sm {

namespace {

// Owns one reference to a COM object.
template <typename T>
class ComRef {
  public:
    ComRef() = default;
    ~ComRef() {
        if (p_) p_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    // Gives the address of the held pointer as an out-parameter. It is used only on a fresh
    // ComRef, since a held reference would be overwritten rather than released.
    T** Receive() { return &p_; }
    void** ReceiveVoid() { return reinterpret_cast<void**>(&p_); }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }

  private:
    T* p_ = nullptr;
};

class Bstr {
  public:
    // Copies by length, so the BSTR carries the exact characters of text, embedded nulls included.
    explicit Bstr(const std::wstring& text) : s_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~Bstr() { SysFreeString(s_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR Get() const { return s_; }

  private:
    BSTR s_;
};

class Variant {
  public:
    Variant() { VariantInit(&v_); }
    ~Variant() { VariantClear(&v_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    VARIANT* Receive() { return &v_; }
    // Only a string value is converted. A property with no value (VT_NULL) or of another type,
    // such as a number, gives nullopt.
    std::optional<std::wstring> Text() const {
        if (v_.vt != VT_BSTR || !v_.bstrVal) return std::nullopt;
        return std::wstring(v_.bstrVal, SysStringLen(v_.bstrVal));
    }

  private:
    VARIANT v_;
};

// COM of the calling thread, uninitialised when the query ends (after every
// object that it made has been released: declared before them).
class ComScope {
  public:
    // SUCCEEDED covers S_FALSE, so a thread whose COM was already multithreaded still counts as ok
    // and is balanced by CoUninitialize. A thread in another apartment mode fails here.
    ComScope() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~ComScope() {
        if (ok_) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

    bool Ok() const { return ok_; }

  private:
    bool ok_;
};

// The remaining answer objects, one at a time.
WmiRows ReadRows(IEnumWbemClassObject* rows, const std::wstring& property) {
    WmiRows values;
    for (;;) {
        ComRef<IWbemClassObject> row;
        ULONG returned = 0;
        // Asks for one object and blocks until it arrives. A return of none, at the end of the
        // answer or on error, ends the loop.
        rows->Next(WBEM_INFINITE, 1, row.Receive(), &returned);
        if (returned == 0 || !row.Get()) break;
        Variant value;
        if (SUCCEEDED(row->Get(property.c_str(), 0, value.Receive(), nullptr, nullptr))) {
            values.push_back(value.Text());
        } else {
            values.push_back(std::nullopt);
        }
    }
    // One null entry marks an answer without rows, so it can be told apart from a failed query,
    // which returns no entries.
    if (values.empty()) values.push_back(std::nullopt);
    return values;
}

}  // namespace

WmiRows WmiQuery(const std::wstring& wmi_class, const std::wstring& property, const std::wstring& name_space) {
    // The property and class names are inserted verbatim into the WQL text.
    const Bstr query(L"SELECT " + property + L" FROM " + wmi_class);
    ComScope com;
    if (!com.Ok()) return {};
    // Process-wide security with the default authentication level and impersonation, so the WMI
    // provider may act as the caller.
    if (FAILED(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                    RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr))) {
        return {};
    }
    ComRef<IWbemLocator> locator;
    if (FAILED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                locator.ReceiveVoid()))) {
        return {};
    }
    const Bstr ns(name_space);
    ComRef<IWbemServices> services;
    if (FAILED(locator->ConnectServer(ns.Get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, services.Receive()))) {
        return {};
    }
    // The services proxy gets Windows NT authentication checked on each call, with impersonation.
    if (FAILED(CoSetProxyBlanket(services.Get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                                 RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE))) {
        return {};
    }
    const Bstr language(L"WQL");
    ComRef<IEnumWbemClassObject> rows;
    // The call returns at once. Rows are produced as Next asks for them, and the enumerator cannot
    // be rewound.
    if (FAILED(services->ExecQuery(language.Get(), query.Get(), WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                   nullptr, rows.Receive()))) {
        return {};
    }
    return ReadRows(rows.Get(), property);
}

}  // namespace sm
