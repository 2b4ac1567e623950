"""Certificate authorities of the e2e tests' own, made with openssl, and their trust inside a
test's home only: the browser engine reads the NSS database ~/.pki/nssdb (certutil adds the
authority there), the download component the authority's PEM file that a test build takes
from LANPO_TEST_AUTHORITY. Nothing of the machine's own trust changes."""

import subprocess
from pathlib import Path


def _openssl(*args, cwd):
    result = subprocess.run(["openssl", *args], cwd=cwd, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"openssl {args[0]} failed: {result.stderr}")


class Authority:
    """A certificate authority in `folder` (authority.pem), which issues server certificates."""

    def __init__(self, folder, name):
        self.folder = Path(folder).resolve()
        self.folder.mkdir(parents=True, exist_ok=True)
        self.name = name
        self.certificate = self.folder / f"{name}.pem"
        self.key = self.folder / f"{name}.key"
        _openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                 "-nodes", "-days", "2", "-subj", f"/CN={name}",
                 "-addext", "basicConstraints=critical,CA:TRUE",
                 "-addext", "keyUsage=critical,keyCertSign,cRLSign",
                 "-keyout", str(self.key), "-out", str(self.certificate), cwd=self.folder)

    def issue(self, file_name, *names):
        """A server certificate for the DNS names and IP addresses `names`: (certificate, key)."""
        certificate = self.folder / f"{file_name}.pem"
        key = self.folder / f"{file_name}.key"
        request = self.folder / f"{file_name}.csr"
        extensions = self.folder / f"{file_name}.ext"
        alternative = ",".join(
            f"IP:{n}" if n.replace(".", "").isdigit() else f"DNS:{n}" for n in names)
        extensions.write_text(
            f"subjectAltName={alternative}\nbasicConstraints=critical,CA:FALSE\n"
            "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n")
        _openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                 "-subj", f"/CN={names[0]}", "-keyout", str(key), "-out", str(request),
                 cwd=self.folder)
        _openssl("x509", "-req", "-in", str(request), "-CA", str(self.certificate),
                 "-CAkey", str(self.key), "-CAcreateserial", "-days", "2",
                 "-extfile", str(extensions), "-out", str(certificate), cwd=self.folder)
        return certificate, key

    def trust_in_home(self, home):
        """Makes the browser engine of a user whose home is `home` trust this authority."""
        database = Path(home) / ".pki/nssdb"
        database.mkdir(parents=True, exist_ok=True)
        if not (database / "cert9.db").exists():
            subprocess.run(["certutil", "-N", "-d", f"sql:{database}", "--empty-password"],
                           check=True, capture_output=True)
        subprocess.run(["certutil", "-A", "-d", f"sql:{database}", "-n", self.name,
                        "-t", "C,,", "-i", str(self.certificate)], check=True,
                       capture_output=True)
