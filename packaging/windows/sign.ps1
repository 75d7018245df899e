<#
.SYNOPSIS
  Signs a file (the installer, the uninstaller, the program) with the publisher certificate and
  checks the signature.

.DESCRIPTION
  The certificate is chosen by its thumbprint: the same thumbprint the build pins in the update
  verifier (CMake setting ZELMO_PUBLISHER_THUMBPRINT), so an installer signed here is one that
  a running ZelmoDesktop accepts as an update. The certificate must be in the current user's or
  the machine's personal store ("My"), with its private key.

  signtool comes from the Windows SDK; the newest x64 one is used unless -SignTool names one.

.EXAMPLE
  .\sign.ps1 -Path build\installer\1.4.2.exe -Thumbprint $env:ZELMO_PUBLISHER_THUMBPRINT `
             -TimestampUrl $env:ZELMO_TIMESTAMP_URL
#>
[CmdletBinding()]
param(
    [Parameter(Mandatory = $true, Position = 0)]
    [string] $Path,

    # SHA-1 (40 hex digits) or SHA-256 (64 hex digits) thumbprint of the signing certificate.
    [string] $Thumbprint = $env:ZELMO_PUBLISHER_THUMBPRINT,

    # RFC 3161 time-stamp server of the certificate's issuer.
    [string] $TimestampUrl = $env:ZELMO_TIMESTAMP_URL,

    [string] $SignTool = ''
)

$ErrorActionPreference = 'Stop'
Set-StrictMode -Version Latest

function Find-SignTool {
    $kitsRoot = Join-Path ${env:ProgramFiles(x86)} 'Windows Kits\10\bin'
    if (-not (Test-Path $kitsRoot)) {
        throw "No Windows SDK under $kitsRoot; pass -SignTool"
    }
    $candidate = Get-ChildItem -Path $kitsRoot -Directory |
        Where-Object { $_.Name -match '^\d+\.\d+\.\d+\.\d+$' } |
        Sort-Object { [version]$_.Name } -Descending |
        ForEach-Object { Join-Path $_.FullName 'x64\signtool.exe' } |
        Where-Object { Test-Path $_ } |
        Select-Object -First 1
    if (-not $candidate) {
        throw "signtool.exe not found in any Windows SDK under $kitsRoot; pass -SignTool"
    }
    return $candidate
}

if (-not (Test-Path -LiteralPath $Path -PathType Leaf)) {
    throw "Nothing to sign: $Path does not exist"
}
$Thumbprint = ($Thumbprint -replace '[\s:]', '').ToUpperInvariant()
if ($Thumbprint -notmatch '^([0-9A-F]{40}|[0-9A-F]{64})$') {
    throw 'The thumbprint must be 40 (SHA-1) or 64 (SHA-256) hex digits (parameter -Thumbprint or ZELMO_PUBLISHER_THUMBPRINT)'
}
if (-not $TimestampUrl) {
    throw 'A time-stamp server is required (parameter -TimestampUrl or ZELMO_TIMESTAMP_URL): without one the signature ends with the certificate'
}
if (-not $SignTool) {
    $SignTool = Find-SignTool
}

# signtool /sha1 selects by SHA-1 thumbprint only; a SHA-256 thumbprint is matched here to the
# certificate's SHA-1 hash, so both forms of the pinned value work.
$sha256 = [System.Security.Cryptography.SHA256]::Create()
$certificate = Get-ChildItem Cert:\CurrentUser\My, Cert:\LocalMachine\My |
    Where-Object {
        $_.Thumbprint -eq $Thumbprint -or
        ([System.BitConverter]::ToString($sha256.ComputeHash($_.RawData)) -replace '-', '') -eq $Thumbprint
    } |
    Select-Object -First 1
if (-not $certificate) {
    throw "No certificate with thumbprint $Thumbprint in the personal certificate stores"
}
if (-not $certificate.HasPrivateKey) {
    throw "The certificate $($certificate.Subject) has no private key on this machine"
}
Write-Host "Signing $Path as $($certificate.Subject)"

$signArgs = @('sign', '/fd', 'SHA256', '/td', 'SHA256', '/tr', $TimestampUrl, '/sha1', $certificate.Thumbprint)
if ($certificate.PSParentPath -like '*LocalMachine*') {
    $signArgs += '/sm'
}
$signArgs += $Path
& $SignTool @signArgs
if ($LASTEXITCODE -ne 0) {
    throw "signtool sign failed with exit code $LASTEXITCODE"
}

& $SignTool verify /pa /all /tw $Path
if ($LASTEXITCODE -ne 0) {
    throw "signtool verify failed with exit code $LASTEXITCODE"
}

# The signer must be the pinned certificate, not just any trusted one.
$signer = (Get-AuthenticodeSignature -LiteralPath $Path).SignerCertificate
if (-not $signer -or $signer.Thumbprint -ne $certificate.Thumbprint) {
    throw "$Path is not signed by the certificate $Thumbprint"
}
Write-Host "Signed and verified: $Path"
