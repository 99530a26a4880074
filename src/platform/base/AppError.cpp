/*
 * Defines the exception the program throws, holding a numeric code, a description and a native
 * error value. The what() text is built once in the constructor. A constructor given only a code
 * takes its description from standardDescription, which maps each err:: code to a fixed message
 * and every other code to a generic one.
 */
#include "platform/base/AppError.h"

AppError::AppError(long number, QString description, long nativeError)
    : m_number(number),
      m_description(std::move(description)),
      m_nativeError(nativeError),
      m_what(QStringLiteral("%1 (%2)").arg(m_description).arg(number).toStdString()) {}

// Delegates, so a code-only error gets the same what() format as one with its own text.
AppError::AppError(long number) : AppError(number, standardDescription(number)) {}

QString AppError::standardDescription(long number) {
    switch (number) {
        case err::InvalidArgument:
            return QStringLiteral("Invalid procedure call or argument");
        case err::SubscriptOutOfRange:
            return QStringLiteral("Subscript out of range");
        case err::BadFileName:
            return QStringLiteral("Bad file name or number");
        case err::FileNotFound:
            return QStringLiteral("File not found");
        case err::FileAlreadyExists:
            return QStringLiteral("File already exists");
        case err::DiskFull:
            return QStringLiteral("Disk full");
        case err::DeviceUnavailable:
            return QStringLiteral("Device unavailable");
        case err::PermissionDenied:
            return QStringLiteral("Permission denied");
        case err::PathFileAccess:
            return QStringLiteral("Path/File access error");
        case err::PathNotFound:
            return QStringLiteral("Path not found");
        case err::InvalidUseOfNull:
            return QStringLiteral("Invalid use of Null");
        case err::NoSuchMember:
            return QStringLiteral("Object doesn't support this property or method");
        case err::DuplicateKey:
            return QStringLiteral(
                "This key is already associated with an element of this collection");
        case err::BadArguments:
            return QStringLiteral(
                "Arguments are of the wrong type, are out of acceptable range, or are in conflict "
                "with one another.");
        case err::NoCurrentRecord:
            return QStringLiteral(
                "Either BOF or EOF is True, or the current record has been deleted. Requested "
                "operation requires a current record.");
        case err::NotSupported:
            return QStringLiteral("Current Recordset does not support this operation.");
        case err::ObjectClosed:
            return QStringLiteral("Operation is not allowed when the object is closed.");
        case err::ObjectOpen:
            return QStringLiteral("Operation is not allowed when the object is open.");
        case err::DbFileNotFound:
            return QStringLiteral("Could not find file.");
        case err::DiskOrNetwork:
            return QStringLiteral("Disk or network error.");
        case err::ItemNotFound:
            return QStringLiteral(
                "Item cannot be found in the collection corresponding to the requested name or "
                "ordinal.");
        case err::DialogCancelled:
            return QStringLiteral("Cancel was selected.");
        case err::ElementNotFound:
            return QStringLiteral("Element not found");
        case err::KeyNotUnique:
            return QStringLiteral("Key is not unique in collection");
        case err::ProviderFailure:
            return QStringLiteral("Unspecified error");
        // Any code not listed, including codes the program defines itself, gets this generic text.
        default:
            return QStringLiteral("Application-defined or object-defined error");
    }
}
