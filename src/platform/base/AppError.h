#pragma once

#include <QString>
#include <exception>
#include <string>

// The one error type of the program: a number the callers branch on and a description
// that the common error box shows.
class AppError : public std::exception {
  public:
    // nativeError: the code the underlying service gave the failure, where callers need more
    // than the number (a database engine's own result code); 0 for none.
    AppError(long number, QString description, long nativeError = 0);
    explicit AppError(long number);  // with the standard description of that number

    long number() const { return m_number; }
    const QString& description() const { return m_description; }
    long nativeError() const { return m_nativeError; }
    const char* what() const noexcept override { return m_what.c_str(); }

    static QString standardDescription(long number);

  private:
    long m_number;
    QString m_description;
    long m_nativeError;
    std::string m_what;
};

// Error numbers the program relies on.
namespace err {
constexpr long InvalidArgument = 5;
constexpr long SubscriptOutOfRange = 9;
constexpr long BadFileName = 52;
constexpr long FileNotFound = 53;
constexpr long FileAlreadyExists = 58;
constexpr long DiskFull = 61;  // the database engine's full disk; its reason as description
constexpr long DeviceUnavailable = 68;
constexpr long PermissionDenied = 70;
constexpr long PathFileAccess = 75;
constexpr long PathNotFound = 76;
constexpr long InvalidUseOfNull = 94;
constexpr long NoSuchMember = 438;
constexpr long DuplicateKey = 457;
constexpr long BadArguments = 3001;
constexpr long ObjectExists = 3012;
constexpr long NoCurrentRecord = 3021;
constexpr long DbFileNotFound = 3024;
constexpr long DiskOrNetwork = 3043;
constexpr long SyntaxError = 3075;  // a query or formula that cannot be read
constexpr long TableNotFound = 3078;
constexpr long NotSupported = 3251;
constexpr long DatabaseDamaged = 3343;  // a database file that is damaged or of an unknown kind
constexpr long ItemNotFound = 3265;
constexpr long ObjectClosed = 3704;
constexpr long ObjectOpen = 3705;
constexpr long DialogCancelled = 32755;
constexpr long ElementNotFound = 35601;        // tree control: no node under that key
constexpr long KeyNotUnique = 35602;           // tree control: the key is taken by another node
constexpr long ProviderFailure = -2147467259;  // 0x80004005
}  // namespace err
